// MainDataAnimal, the library selection: opening an animal from a button (SelectItemObj) or from the
// list (the list's click handler ends in GetPostSelect and SelectItem), and two button handlers.
//
//   SelectItemObj(obj)  animalSelected = obj's name, library view on; selection = the last record
//                       (among the first animalname.size()) with that Name, unchanged when none;
//                       the AR menu's notices (all but slot 8), its overlays 0 and 2 and both tools
//                       panels close; the marker moves under obj with the animal's title; the
//                       SelectItem routine starts; card tracking pauses; onOpenLibrary is raised;
//                       the library screen is reported to analytics.
//   makeWayForLibrary   what opening an animal does to the AR screen, whichever way it is opened:
//                       the AR menu closes its notices, overlays and tools panels, card tracking
//                       pauses and the card targets put their animals away (onOpenLibrary).
//   GetPostSelect(obj)  the marker moves under list cell obj (0..25); above 25 it is hidden.
//   SelectItem          the view's scroll bar to its top, the models' holder to 345 degrees about
//                       y, only the selected model shown, title and description loaded ("Dog2"
//                       uses the texts and voice of "Dog"), the side bar closed; 1 s later the
//                       library panels replace the AR menu, the voice-over checks the animal's
//                       clips, and the reading starts in the stored series "labeled" when the
//                       model is shown.

#include <algorithm>
#include <string>

#include "catalogue/LibraryMenu.h"
#include "catalogue/MainDataAnimal.h"
#include "catalogue/ProductStore.h"
#include "catalogue/SideBarToggle.h"
#include "platform/ar/ImageTargetTracker.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/io/Prefs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "platform/world/Animator.h"
#include "services/FirebaseManager.h"

namespace faunix {

namespace {

// The list cells 0..25 are the 26 letters; GetPostSelect hides the marker past them.
constexpr int lastLetterCell = 25;
// The models' holder faces this way whenever an animal is opened.
constexpr float holderYaw = 345;

using engine::required;

// Moves the marker under `cell`, at its middle (an interface marker is placed by its rectangle).
void putMarkerUnder(engine::GameObject& marker, engine::GameObject& cell) {
    marker.setParent(&cell);
    if (auto* rect = marker.getComponent<engine::RectTransform>())
        rect->setLocalPosition({0, 0, 0});
    else
        marker.transform().setLocalPosition({0, 0, 0});
}

}  // namespace

void MainDataAnimal::SelectItemObj(const engine::Ref<engine::GameObject>& obj) {
    engine::GameObject& picked = required(obj, "the selected object");
    animalSelected = picked.name();
    viewData = true;
    for (std::size_t i = 0; i < animalname.size(); ++i) {
        if (i >= _animData.size())
            throw engine::IndexOutOfRange("MainDataAnimal: animalname has " + std::to_string(animalname.size()) +
                                          " entries but the catalogue only " + std::to_string(_animData.size()));
        if (_animData[i].Name == animalSelected) selection = static_cast<int>(i);
    }

    makeWayForLibrary();

    engine::GameObject& marker = required(PosObj, "PosObj");
    putMarkerUnder(marker, picked);
    refreshMarkerLabel();
    marker.setActive(true);

    startRoutine(SelectItem(), "SelectItem");
    if (FirebaseManager::instance) FirebaseManager::instance->analytics().SelectedScreenLibraryMode();
}

void MainDataAnimal::makeWayForLibrary() {
    required(LibraryMenu::current, "ARMenu.curr").closeForLibrary();
    if (imageTargetFrameFilter) imageTargetFrameFilter->setTrackerEnabled(false);
    // The card targets hide their animals and stop their sounds; a running screen recording ends
    // (and is saved): the capture manager hears it too.
    onOpenLibrary.raise();
}

void MainDataAnimal::GetPostSelect(int obj) {
    engine::GameObject& marker = required(PosObj, "PosObj");
    if (obj > lastLetterCell) {
        marker.setActive(false);
        return;
    }
    engine::GameObject& list = required(RectObj, "RectObj");
    if (obj < 0 || static_cast<std::size_t>(obj) >= list.childCount())
        throw engine::IndexOutOfRange("MainDataAnimal: the library list has no cell " + std::to_string(obj));
    marker.setActive(true);
    putMarkerUnder(marker, list.child(static_cast<std::size_t>(obj)));
}

engine::Routine MainDataAnimal::SelectItem() {
    required(_Scrollbar, "_Scrollbar").setValue(1);

    if (Animals3D.empty()) throw engine::IndexOutOfRange("MainDataAnimal: Animals3D is empty");
    engine::Transform* holder = required(Animals3D[0], "Animals3D[0]").transform().parent();
    if (!holder) throw engine::MissingReference("MainDataAnimal: the library models have no holder");
    holder->setLocalEulerAngles({0, holderYaw, 0});
    if (selection < 0 || static_cast<std::size_t>(selection) >= Animals3D.size())
        throw engine::IndexOutOfRange("MainDataAnimal: no library model " + std::to_string(selection));
    for (std::size_t i = 0; i < Animals3D.size(); ++i)
        required(Animals3D[i], "Animals3D[" + std::to_string(i) + "]").setActive(false);
    const engine::Ref<engine::GameObject> shown = Animals3D[static_cast<std::size_t>(selection)];
    shown->setActive(true);

    // The second dog model shares the first one's texts and voice.
    if (animalSelected == "Dog2") animalSelected = "Dog";
    GetTextList(animalSelected);

    if (engine::GameObject* sideBarPanel = panelIfSet(MenuSlot::SideBar)) {
        engine::GameObject& sideBar = *sideBarPanel;
        SideBarToggle* toggle = sideBar.getComponent<SideBarToggle>();
        engine::Animator* animator = sideBar.getComponent<engine::Animator>();
        if (!toggle || !animator)
            throw engine::MissingReference("MainDataAnimal: the side bar '" + sideBar.path() +
                                           "' needs its toggle and animator");
        toggle->openBar = false;
        animator->setBool("openBar", false);
    }

    co_await engine::seconds(1.0f);

    auto show = [this](MenuSlot slot, bool active) {
        if (engine::GameObject* shownPanel = panelIfSet(slot)) shownPanel->setActive(active);
    };
    show(MenuSlot::MenuBar, false);
    show(MenuSlot::ToolsBar, false);
    show(MenuSlot::AnimalControls, true);
    show(MenuSlot::InfoBar, false);
    show(MenuSlot::LibraryView, true);

    VoiceOverModule& voice = required(_vMc, "_vMc");
    voice.AudioCheck(animalSelected);
    // Closing the view switched the source off (OpenARMenu.Clickue): the view speaks again.
    voice.readyToRead();

    const int grade = engine().prefs().getInt("labeled", 0);
    log().info(std::to_string(grade));
    if (shown && shown->activeSelf()) voice.readSeries(grade);
}

void MainDataAnimal::destroyGameObject(const engine::Ref<engine::GameObject>& gm) {
    required(gm, "the object to destroy").destroy();
}

void MainDataAnimal::openUrlProduct(int product) {
    engine().service<ProductStore>().open(product, engine().application());
}

}  // namespace faunix
