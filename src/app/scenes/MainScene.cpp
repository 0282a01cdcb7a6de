#include "app/scenes/MainScene.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "announcements/AnnouncementUIHandler.h"
#include "app/scenes/AnnouncementScenes.h"
#include "app/scenes/ArMenuScene.h"
#include "app/scenes/CaptureScenes.h"
#include "app/scenes/CardTarget.h"
#include "app/scenes/InterfaceBuilders.h"
#include "app/scenes/LanguagePanel.h"
#include "app/scenes/LibraryScene.h"
#include "app/scenes/MainSceneCatalogue.h"
#include "audio/DataVo.h"
#include "audio/DownloadBundle.h"
#include "audio/PlayAudio.h"
#include "audio/voiceover_Module_Script.h"
#include "capture/CaptureAndScreenRecordManagerRev.h"
#include "catalogue/MainDataAnimal.h"
#include "content/APIGetFileSample.h"
#include "content/GetTokenURL.h"
#include "content/MakerServiceSettings.h"
#include "localisation/InsertDataLanguage.h"
#include "platform/ar/ImageTargetTracker.h"
#include "platform/core/AssetBundle.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "platform/world/Animator.h"
#include "platform/world/Camera.h"
#include "platform/world/Collider.h"
#include "platform/world/Renderer.h"
#include "services/FirebaseManager.h"
#include "shell/ARMenu.h"
#include "shell/DownloadAssets.h"
#include "shell/DownloadAssetsFromServer.h"
#include "shell/MainPath.h"
#include "shell/NewCards.h"
#include "tracking/ImageTracker.h"
#include "tracking/MainScript.h"

namespace {

using namespace builders;

using engine::GameObject;
using engine::Vector2;

GameObject& animalModel(GameObject& parent, const std::string& model, const ArSounds& sounds) {
    return cardtarget::animalModel(parent, model, sounds.of(model));
}

// The library models (Animals3D), each with its title sources for the voice-over sets on children.
void buildLibraryModels(engine::Scene& scene, faunix::MainDataAnimal& data, const ArSounds& sounds) {
    GameObject& holder = scene.createObject("AnimalHolder");
    holder.transform().setLocalPosition({0, -0.5f, 4});
    for (const auto& a : mainscene::catalogueAnimals()) {
        GameObject& model = animalModel(holder, a.name, sounds);
        data.Animals3D.push_back(model);
        data.ASAnimal.push_back(model.createChild("Title").addComponent<engine::AudioSource>());
        data.ASAnimalEdu.push_back(model.createChild("TitleEdu").addComponent<engine::AudioSource>());
        model.setActive(false);
    }
}

// One card target: target -> "Model" (model root) -> the animal; a name plate under the model root.
// The voice-over packs give the cards named after an animal that animal's spoken title.
void buildCardTargets(engine::Scene& scene, const ArSounds& sounds) {
    GameObject& targets = scene.createObject("ImageTargets");
    auto& cards = targets.addComponent<faunix::MainScript>();
    // Where a scripted sighting shows a card: five places side by side on the table in front of
    // the camera, so cards found together stand apart (a tracked card's pose replaces it).
    targets.transform().setLocalPosition({0, -1.2f, 5});
    int slot = 0;
    for (const mainscene::CardSpec& card : mainscene::cardSpecs()) {
        GameObject& target = targets.createChild(card.target);
        target.transform().setLocalPosition({1.4f * static_cast<float>(slot++ % 5 - 2), 0, 0});
        cardtarget::buildCardTarget(target, card.target, card.model, card.animalName, card.typedeck, sounds.cardFound,
                                    sounds.of(card.model));
        cards._AnimalObject.emplace_back(target);
    }
}

// The library list's titles: legible; a long one is shrunk or wrapped to fit its cell when drawn.
constexpr int listTitleSize = 24;

GameObject& panel(GameObject& canvas, const std::string& name, bool active) {
    GameObject& p = canvas.createChild(name);
    place(p, {0, 0}, {1, 1});
    p.setActive(active);
    return p;
}

GameObject& button(GameObject& parent, const std::string& name, Vector2 position, Vector2 size) {
    GameObject& b = parent.createChild(name);
    place(b, {.5f, .5f}, {.5f, .5f}, position, size);
    b.addComponent<engine::Image>();
    b.addComponent<engine::Button>();
    return b;
}

// A series button of the voice-over: its three look children (playing: 0 and 2 on; idle: 1 on).
// A series button with its name from the interface texts; its looks tint it: playing (warm),
// idle and waiting for the pack (clear).
GameObject& seriesButton(GameObject& parent, const std::string& name, Vector2 position, faunix::InterfaceText text) {
    GameObject& b = button(parent, name, position, {160, 60});
    const engine::Color tints[] = {{1, .75f, .2f, .6f}, {1, 1, 1, 0}, {.6f, .8f, 1, .5f}};
    int k = 0;
    for (const char* look : {"Playing", "Idle", "Wave"}) {
        GameObject& child = b.createChild(look);
        place(child, {0, 0}, {1, 1});
        auto& image = child.addComponent<engine::Image>();
        image.raycastTarget = false;
        image.color = tints[k++];
    }
    b.child(0).setActive(false);
    b.child(2).setActive(false);
    showFace(b, textFace(text), 22);
    return b;
}

struct Interface {
    GameObject* libraryView = nullptr;
    engine::Text* countdown = nullptr;
    GameObject* seriesButtons = nullptr;
    GameObject* covers = nullptr;
    GameObject* loader = nullptr;
};

// Side bar: child 0 shows the deck's picture; 15 slots, twinned on the bottom bar.
void buildSideBarSlots(GameObject& canvas, faunix::MainDataAnimal& data, const engine::Resources& resources) {
    GameObject& sideBar = data.panel(faunix::MenuSlot::SideBar);
    GameObject& picture = sideBar.createChild("Picture");
    place(picture, {1, 0}, {1, 1}, {-60, 0}, {120, 0});
    picture.addComponent<engine::Image>().raycastTarget = false;
    GameObject& bottomBar = canvas.createChild("BottomBar");
    place(bottomBar, {0, 0}, {1, 0}, {0, 50}, {0, 100});
    for (int slot = 0; slot < faunix::MainDataAnimal::barSlots; ++slot) {
        const float offset = static_cast<float>(slot - 7);
        data.SidebarBtn.push_back(button(sideBar, "SideBtn" + std::to_string(slot), {880, offset * 64}, {96, 60}));
        data.BottomBarBtn.push_back(
            button(bottomBar, "BottomBtn" + std::to_string(slot), {offset * 110, 0}, {100, 90}));
        // The slots are places to press over the deck's picture: they draw nothing themselves.
        for (GameObject* b : {data.SidebarBtn.back().get(), data.BottomBarBtn.back().get()})
            b->getComponent<engine::Image>()->color = engine::Color{1, 1, 1, 0};
    }
    for (int k = 0; k < 4; ++k)
        data.sideBarTexture.push_back(resources.loadSprite("sidebar/sidebar_" + std::to_string(k)));
    // The first deck's picture until a card picks a deck (typeLib starts at 0).
    picture.getComponent<engine::Image>()->sprite =
        data.sideBarTexture[static_cast<std::size_t>(faunix::MainDataAnimal::sidebarPicture(0))];
}

// The library list: one cell per catalogue record, and the marker with its label.
void buildLibraryList(faunix::MainDataAnimal& data) {
    GameObject& menuBar = data.panel(faunix::MenuSlot::MenuBar);
    GameObject& list = menuBar.createChild("LibraryList");
    place(list, {0, 0}, {0, 1}, {160, 0}, {300, -200});
    for (const auto& a : mainscene::catalogueAnimals()) {
        GameObject& cell = button(list, a.name, {}, {280, 80});
        // The animal's title in the language of the catalogue, refreshed each time it is shown.
        GameObject& name = cell.createChild("Name");
        label(name, "", listTitleSize, engine::TextAnchor::MiddleCenter).raycastTarget = false;
        name.addComponent<faunix::InsertDataLanguage>();
        addFontSwitch(name, listTitleSize);
    }
    data.RectObj = list;
    // The marker waits beside the list until an animal is chosen (then it moves under its cell).
    GameObject& marker = menuBar.createChild("Marker");
    place(marker, {.5f, .5f}, {.5f, .5f}, {}, {290, 90});
    GameObject& frame = marker.createChild("Frame");
    place(frame, {0, 0}, {1, 1});
    // Its title lies exactly over the chosen cell's own (the marker frames the cell by 4 px).
    GameObject& markerLabel = uiObject(frame, "Label", {0, 0}, {1, 1}, {}, {-8, -8});
    label(markerLabel, "", listTitleSize, engine::TextAnchor::MiddleCenter).raycastTarget = false;
    addFontSwitch(markerLabel, listTitleSize);
    marker.setActive(false);
    data.PosObj = marker;
}

// The library view: title, description, scroll bar, the voice-over controls and countdown.
void buildLibraryViewContents(faunix::MainDataAnimal& data, Interface& ui) {
    GameObject& view = data.panel(faunix::MenuSlot::LibraryView);
    ui.libraryView = &view;
    GameObject& titleLabel = view.createChild("Title");
    place(titleLabel, {.5f, 1}, {.5f, 1}, {0, -60}, {800, 80});
    data.TitleAnimal = label(titleLabel, "", 40, engine::TextAnchor::MiddleCenter);
    GameObject& descLabel = view.createChild("Description");
    // Left of the animal, which stands in the middle of the view.
    place(descLabel, {.5f, .5f}, {.5f, .5f}, {-540, -20}, {640, 460});
    data.DescAnimal = label(descLabel, "", 24, engine::TextAnchor::UpperLeft);
    // The catalogue's titles and descriptions take the Thai font in Thai.
    addFontSwitch(titleLabel, 40);
    addFontSwitch(descLabel, 24);
    GameObject& scroll = view.createChild("Scrollbar");
    place(scroll, {1, 0}, {1, 1}, {-20, 0}, {20, -200});
    auto& bar = scroll.addComponent<engine::Scrollbar>();
    bar.direction = engine::Scrollbar::Direction::BottomToTop;
    bar.value = 1;
    data._Scrollbar = bar;

    GameObject& series = view.createChild("SeriesButtons");
    place(series, {.5f, 0}, {.5f, 0}, {0, 80}, {400, 80});
    seriesButton(series, "PRE-SCHOOL", {-100, 0}, faunix::InterfaceText::PreSchool);
    seriesButton(series, "3rdGrade", {100, 0}, faunix::InterfaceText::ThirdGrade);
    ui.seriesButtons = &series;
    GameObject& covers = view.createChild("SeriesCovers");
    place(covers, {.5f, 0}, {.5f, 0}, {0, 80}, {400, 80});
    for (const char* cover : {"CoverPreSchool", "Cover3rdGrade", "CoverKorean"}) {
        GameObject& c = covers.createChild(cover);
        place(c, {0, 0}, {1, 1});
        c.addComponent<engine::Image>();
        c.setActive(false);
    }
    ui.covers = &covers;
    GameObject& countdown = view.createChild("Countdown");
    place(countdown, {.5f, 0}, {.5f, 0}, {0, 140}, {200, 40});
    ui.countdown = &label(countdown, "", 28, engine::TextAnchor::MiddleCenter);
}

// The stereo viewer's button, left of the language button and the side bar's picture.
void buildStereoButton(faunix::MainDataAnimal& data) {
    GameObject& vr = button(data.panel(faunix::MenuSlot::MenuBar), "VRButton", {740, 480}, {96, 72});
    showFace(vr, iconFace("stereo"));
    data.vrbtn = vr;
}

// Shown while a voice-over pack is fetched.
GameObject& buildVoiceOverLoader(GameObject& canvas) {
    GameObject& loader = canvas.createChild("VoiceOverLoader");
    place(loader, {.5f, .5f}, {.5f, .5f}, {}, {200, 200});
    loader.addComponent<engine::Image>();
    loader.setActive(false);
    return loader;
}

Interface buildInterface(engine::Scene& scene, faunix::MainDataAnimal& data, const engine::Resources& resources) {
    Interface ui;
    GameObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<engine::RectTransform>();
    scaledCanvas(canvas);

    // The panels by slot.
    using faunix::MenuSlot;
    // The tools bar is the AR menu's (buildArMenu), the info bar the capture bar (buildArScene).
    const std::vector<std::tuple<MenuSlot, std::string, bool>> panels{
        {MenuSlot::MenuBar, "MenuBar", true},          {MenuSlot::AnimalControls, "LibraryControls", false},
        {MenuSlot::ToolsPanel, "ToolsPanel", false},   {MenuSlot::LanguagePanel, "LanguagePanel", false},
        {MenuSlot::LibraryView, "LibraryView", false}, {MenuSlot::SideBar, "SideBar", true},
    };
    for (const auto& [slot, name, active] : panels) data.setPanel(slot, panel(canvas, name, active));
    buildLanguagePanel(canvas, data);
    buildSideBarSlots(canvas, data, resources);
    buildLibraryList(data);
    buildLibraryViewContents(data, ui);
    buildStereoButton(data);
    ui.loader = &buildVoiceOverLoader(canvas);
    return ui;
}

// Voice-over playback and the reading countdown.
void buildVoiceOver(engine::Scene& scene, faunix::MainDataAnimal& data, const Interface& ui) {
    GameObject& voice = scene.createObject("VoiceOver");
    auto& sets = voice.addComponent<faunix::DataVo>();
    auto& module = voice.addComponent<faunix::voiceover_Module_Script>();
    module.dataVo = sets;
    module.AS = voice.addComponent<engine::AudioSource>();
    module.BtnActive = *ui.seriesButtons;
    module.BtnOf = *ui.covers;
    module.MD = data;
    module.loader = *ui.loader;
    module.NameGradeContain = {"PRE-SCHOOL", "3rdGrade"};
    module.DownloadHandle =
        engine::Prefab{"DownloadHandle", [](GameObject& root) { root.addComponent<faunix::DownloadBundle>(); }};
    for (const char* name : {"PRE-SCHOOL", "3rdGrade"}) {
        GameObject& b = *ui.seriesButtons->findChild(name);
        b.getComponent<engine::Button>()->addCall(module, "btnActif", engine::Ref<GameObject>(b));
        module.BtnboardStory.push_back(*b.getComponent<engine::Button>());
    }
    data._vMc = module;
    auto& reader = voice.addComponent<faunix::PlayAudio>();
    reader.txtLoader = *ui.countdown;
}

}  // namespace

void useBuiltInResources(engine::Engine& engine) {
    auto& resources = engine.service<engine::Resources>();
    if (!resources.root().empty()) return;
    const std::filesystem::path streaming = engine.application().streamingAssetsPath;
    if (!streaming.empty()) resources.setRoot(streaming.parent_path() / "Resources");
}

ArSounds::ArSounds(const engine::Resources& resources) {
    for (const auto& a : mainscene::catalogueAnimals()) animal[a.name] = resources.loadAudioClip("sounds/" + a.name);
    cardFound = resources.loadAudioClip("sounds/card_found");
}

std::shared_ptr<engine::AudioClip> ArSounds::of(const std::string& model) const {
    auto it = animal.find(model);
    return it == animal.end() ? nullptr : it->second;
}

void buildArScene(engine::Scene& scene, const CardSetBuilder& buildCards) {
    engine::Engine& engine = scene.engine();
    useBuiltInResources(engine);
    const engine::Resources& resources = engine.service<engine::Resources>();
    const ArSounds sounds(resources);
    // Downloaded cards are built as the scene's own are.
    cardtarget::registerCardTargetTemplate(engine.service<engine::BundleTemplates>(), resources);

    GameObject& camera = scene.createObject("ARCamera");
    camera.setTag("MainCamera");
    camera.addComponent<engine::Camera>().showCameraFeed = true;

    // Downloaded content: this scene's own paths (the startup scene's are gone by now) and the
    // asset bundle transfer.
    GameObject& downloads = scene.createObject("Downloads");
    downloads.addComponent<faunix::MainPath>().Linkdownload =
        engine.service<faunix::MakerServiceSettings>().assetAddress;
    auto& assetTransfer = downloads.addComponent<faunix::DownloadAssets>();
    downloads.addComponent<faunix::DownloadAssetsFromServer>()._DownloadAssets = assetTransfer;

    GameObject& dataObject = scene.createObject("Data");
    auto& data = dataObject.addComponent<faunix::MainDataAnimal>();
    std::vector<faunix::AnimData> records;
    for (const auto& a : mainscene::catalogueAnimals()) {
        records.push_back({a.name, a.name, ""});
        data.animalname.push_back(a.name);
    }
    data.setAnimData(std::move(records));

    buildLibraryModels(scene, data, sounds);
    const Interface ui = buildInterface(scene, data, resources);
    buildCards(scene, sounds);

    buildVoiceOver(scene, data, ui);

    scene.createObject("FirebaseManager").addComponent<faunix::FirebaseManager>();
    scene.createObject("APIGetFileSample").addComponent<faunix::APIGetFileSample>();
    // The older file-address client; the scene's controls may ask it for an address.
    scene.createObject("GetTokenURL").addComponent<faunix::GetTokenURL>().pathstring =
        engine.service<faunix::MakerServiceSettings>().fileUrlService;

    // The capture bar is the AR screen's info bar: the library view hides it with the AR menu's
    // overlays and the way back shows it again. Behind the menu's overlays and the stereo view.
    faunix::CaptureAndScreenRecordManagerRev& capture = buildCaptureBar(*scene.findRoot("Canvas"), camera);
    data.setPanel(faunix::MenuSlot::InfoBar, capture.gameObject());

    // The AR menu and the library list's click handler. The card targets are the MainScript's
    // holders, which the menu's turn walks already (the main scene gives it their model roots).
    faunix::ARMenu& arMenu = buildArMenu(scene, *scene.findRoot("Canvas"), data, camera, {});
    addInformationMenu(*data.RectObj, data);
    // The library view: the list's grid, the marker, the model manipulators, the series buttons
    // and the back control.
    buildLibraryView(*scene.findRoot("Canvas"), data, arMenu);

    // The capture notice and the language panel open in front of the menu's controls.
    capture.m_notif.require().setAsLastSibling();
    data.panel(faunix::MenuSlot::LanguagePanel).setAsLastSibling();

    // The announcement pop-up, in front of everything; every card found counts for it.
    engine::Ref<faunix::AnnouncementUIHandler> announcements(buildAnnouncementPopUp(*scene.findRoot("Canvas")));
    for (engine::ImageTarget* target :
         scene.findRoot("ImageTargets")->getComponentsInChildren<engine::ImageTarget>(true))
        target->onTargetFound.add(announcements.require(), [announcements] { announcements->CounterScanner(); });
}

namespace {

// The "New cards" control of the second tools panel: the new cards' dataset pair and bundle,
// with its progress panel (the percentage and the indicator) at the top of the screen.
void buildNewCards(engine::Scene& scene) {
    engine::Engine& engine = scene.engine();
    GameObject& downloads = *scene.findRoot("Downloads");
    auto& server = *downloads.getComponent<faunix::DownloadAssetsFromServer>();
    GameObject& canvas = *scene.findRoot("Canvas");
    GameObject& panel = uiObject(canvas, "NewCardsProgress", {.5f, 1}, {.5f, 1}, {0, -200}, {320, 90});
    panel.addComponent<engine::Image>().raycastTarget = false;
    server._TextProgress =
        &label(uiObject(panel, "Label", {0, 0}, {1, 1}, {40, 0}), "", 40, engine::TextAnchor::MiddleCenter);
    GameObject& indicator = uiObject(panel, "Indicator", {0, .5f}, {0, .5f}, {50, 0}, {64, 64});
    indicator.addComponent<engine::Image>().raycastTarget = false;
    showFace(indicator, iconFace("newcards"));
    indicator.setActive(false);
    server.loadObjectUI = indicator;
    panel.setActive(false);

    auto& cards = downloads.addComponent<faunix::NewCards>();
    cards.datasetAddress = engine.service<faunix::MakerServiceSettings>().datasetAddress;
    cards.server = server;
    cards.cardHolder = *scene.findRoot("ImageTargets");
    cards.progressPanel = panel;

    GameObject& tools2 = *canvas.findChild("ARTools")->findChild("ARTools2");
    GameObject& button = uiObject(tools2, "NewCards", {.5f, .5f}, {.5f, .5f}, {0, -270}, {200, 72});
    button.addComponent<engine::Image>();
    button.addComponent<engine::Button>().addCall(cards, "Download");
    showFace(button, iconFace("newcards"));
}

}  // namespace

void buildMainScene(engine::Scene& scene) {
    buildArScene(scene, [](engine::Scene& s, const ArSounds& sounds) -> GameObject& {
        buildCardTargets(s, sounds);
        return *s.findRoot("ImageTargets");
    });
    // The menu's holders are the cards' model roots: the quarter turn goes to the animal in each,
    // which a card's found report (it resets the model root's angle) leaves turned; the card
    // targets in the MainScript's list defer to them, so each animal turns once.
    auto& menu = *scene.findRoot("ARMenu")->getComponent<faunix::ARMenu>();
    for (const engine::Ref<GameObject>& target :
         scene.findRoot("ImageTargets")->getComponent<faunix::MainScript>()->_AnimalObject)
        menu.animalobject.emplace_back(target->child(0));
    buildNewCards(scene);
}
