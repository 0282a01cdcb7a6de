#pragma once
// MainDataAnimal: the hub of the main AR scene, on the object named "Data". Holds the catalogue
// (animData, index-aligned with the library models Animals3D and the list cells under RectObj),
// the current language, the selection, and the card deck (typeLib) that decides which side-bar and
// bottom-bar buttons are offered.
//
//   awake            current = this.
//   start            language = stored "Language" ("english" when missing or empty), stored back;
//                    the image tracker is looked up; getlistAnimal().
//   getlistAnimal    stores the language; "japanese" forces deck 3; reads the titles of the
//                    description resource "animal_" + language + "_desc" into animData by position
//                    (entry i belongs to animData[i] only when its "item_name" is animData[i].Name in
//                    lower case); refreshes the library marker's label; the voice-over module
//                    (when set) shows its loading indicator and loads the language's packs.
//   GetTextList      title and description of one animal (searched among the first 34 entries)
//                    into textTmpUi / textTmpDesc and the library labels (only when both are set).
//   changeCardLib    stores typeLib under "typeLib", shows the deck's slots on both bars (table in
//                    deckSlots) and the deck's side-bar picture.
//
// Description resource: {"data": [{"item_name": "ant", "items": [{"value": TITLE}, {..}, {..},
// {"value": DESCRIPTION}]}, ...]}, entries in catalogue order. Only "arabic", "persian" and
// "hebrew" texts go through the right-to-left conversion.
//
// A missing scene object (PosObj's label, a bar slot, the side bar's picture, a side-bar picture for the
// deck) makes the handler stop there with a logged error.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/AnimData.h"
#include "catalogue/VoiceOverModule.h"
#include "localisation/LanguageCatalogue.h"
#include "localisation/RtlConverter.h"
#include "platform/core/Actions.h"
#include "platform/core/ClassInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Texture.h"

namespace engine {
class AudioSource;
class GameObject;
class ImageTargetTracker;
class Json;
class Routine;
class Scrollbar;
class Text;
}  // namespace engine

namespace faunix {

class OpenARMenu;

// Slots of MainDataAnimal::menu.
enum class MenuSlot : std::size_t {
    MenuBar = 0,         // the AR-mode menu bar; hidden while an animal is open in library view
    AnimalControls = 1,  // the library view's controls; shown when an animal is opened
    ToolsBar = 2,        // hidden when an animal is opened
    ToolsPanel = 3,
    LanguagePanel = 4,  // closed by a confirmed language and after a voice-over pack is loaded
    InfoBar = 5,        // hidden when an animal is opened
    LibraryView = 6,    // while it is active in the hierarchy, found cards are ignored
    SideBar = 7,        // the side bar: its toggle and animator; its child 0 shows the deck picture
};

class MainDataAnimal : public LanguageCatalogue {
    ENGINE_COMPONENT(MainDataAnimal)

public:
    // The instance created last; empty once its scene is gone.
    static engine::ClassInstance<MainDataAnimal> current;

    static constexpr int barSlots = 15;
    // Entries of the description data searched by GetTextList.
    static constexpr int searchedEntries = 34;

    engine::Ref<OpenARMenu> openARMenu;                      // closes the library view
    std::string language;                                    // "english", "japanese", "arabic", ...
    std::string classAnimal = "japanese";                    // class of the last custom feeding card
    std::vector<std::string> animalname;                     // one entry per animal; its length bounds the name search
    std::string animalSelected;                              // Name of the selected animal
    engine::Ref<engine::Text> TitleAnimal;                   // the selected animal's title in library view
    engine::Ref<engine::Text> DescAnimal;                    // its description in library view
    engine::Ref<VoiceOverModule> _vMc;                       // the scene's voice-over module
    std::string textTmpUi;                                   // last loaded title
    std::string textTmpDesc;                                 // last loaded description
    int selection = 0;                                       // index of the selected animal
    std::vector<engine::Ref<engine::GameObject>> Animals3D;  // library models, index-aligned with animData
    std::vector<engine::Ref<engine::GameObject>> menu;       // the scene's panels by MenuSlot
    engine::Ref<engine::GameObject> vrbtn;                   // the stereo-viewer button
    engine::Ref<engine::GameObject> tempButton;              // the language button pressed last
    engine::Ref<engine::GameObject> flag;                    // child 0 shows the current language's flag
    // posLanguage (LanguageCatalogue): the selection marker of the language list
    engine::Ref<engine::GameObject> flagbtn;  // image of the language button in the menu
    engine::Ref<engine::GameObject> PosObj;   // library list marker; child 0 of its child 0 has the title label
    engine::Ref<engine::GameObject> RectObj;  // the library list; its children are the cells in catalogue order
    bool ARVRmode = true;
    bool viewData = false;  // an animal is open in library view
    bool loading = false;
    std::vector<engine::Ref<engine::AudioSource>> ASAnimal;     // title audio per animal
    std::vector<engine::Ref<engine::AudioSource>> ASAnimalEdu;  // title audio of the educational set
    engine::Ref<engine::Scrollbar> _Scrollbar;
    bool rtlLanguage = false;
    std::vector<std::shared_ptr<engine::Sprite>> sideBarTexture;   // side-bar pictures, at least 4
    std::vector<engine::Ref<engine::GameObject>> SidebarBtn;       // 15 slots
    std::vector<engine::Ref<engine::GameObject>> BottomBarBtn;     // 15 slots, twins of SidebarBtn
    int typeLib = 0;                                               // card deck 0..3
    engine::Event<MainDataAnimal> onOpenLibrary;                   // an animal was opened in library mode
    engine::ImageTargetTracker* imageTargetFrameFilter = nullptr;  // the scene's image tracker, if any
    engine::Ref<engine::GameObject> audioStreamerObj;

    // The right-to-left conversion used for "arabic", "persian" and "hebrew" texts.
    std::shared_ptr<const RtlConverter> rtlConverter = std::make_shared<PassThroughRtl>();

    std::vector<AnimData>& animData() { return _animData; }
    const std::vector<AnimData>& animData() const { return _animData; }
    void setAnimData(std::vector<AnimData> records) { _animData = std::move(records); }

    void awake() override;
    void start() override;
    // The tracker serves the whole run: when the scene goes while the library view has switched
    // it off, it is switched on again for the next scene's cards.
    void onDestroy() override;

    // The TitleName of the last animData record named `animal` (LanguageCatalogue).
    const std::string* animalTitle(std::string_view animal) const override;

    // The panel in a slot; a slot the scene has not set throws (IndexOutOfRange, MissingReference).
    engine::GameObject& panel(MenuSlot slot) const;
    // The panel in a slot, or nullptr when the scene has not set it.
    engine::GameObject* panelIfSet(MenuSlot slot) const;
    // Puts a panel in a slot (the list grows to hold it).
    void setPanel(MenuSlot slot, engine::Ref<engine::GameObject> panel);

    void getlistAnimal();
    void updatelanguageapp() { getlistAnimal(); }
    void GetTextList(const std::string& animal);
    void changeCardLib();
    void GetTextureSidebar(int typeTesture);
    void SetRTL(const std::string& value);
    // The description in display order, broken into lines as wide as DescAnimal's rectangle.
    void SetRTLDesc(const std::string& value);

    // Language choice (MainDataAnimalLanguage.cpp): a language button was tapped, confirm,
    // cancel (closeObj is the panel to hide), marker back on the current language, back to
    // English, the current language's flag, and every active TextUI re-enabled to reload.
    void changelanguageBtn(const engine::Ref<engine::GameObject>& btn);
    void confirmlanguageBtn();
    void resetPosLanguage(const engine::Ref<engine::GameObject>& closeObj);
    void checkLanguage();
    void resetLanguage();
    void GetResetFlag();
    void reloadInterfaceTexts();

    // Library selection (MainDataAnimalSelection.cpp): open the animal named like obj, move the
    // list marker to cell obj, the routine that shows the selection, and two button handlers.
    void SelectItemObj(const engine::Ref<engine::GameObject>& obj);
    // Makes way for the library view, however an animal is opened (a button or the list): the AR
    // menu closes its panels, card tracking pauses and onOpenLibrary is raised.
    void makeWayForLibrary();
    void GetPostSelect(int obj);
    engine::Routine SelectItem();
    void destroyGameObject(const engine::Ref<engine::GameObject>& gm);
    void openUrlProduct(int product);

    // The bar slots shown for a deck (empty for any deck other than 0..3).
    static std::span<const int> deckSlots(int deck);
    // The side-bar picture shown for a deck: 1 for deck 0, 0 for deck 1, the deck itself otherwise.
    static int sidebarPicture(int deck);
    // True for the languages written right to left ("arabic", "persian", "hebrew").
    static bool isRtlLanguage(std::string_view language);

private:
    engine::Json loadDescriptions() const;
    engine::Text& markerLabel() const;
    // Shows the selected animal's title on the marker (re-enabled so its text components reload).
    void refreshMarkerLabel();

    std::vector<AnimData> _animData;
};

}  // namespace faunix
