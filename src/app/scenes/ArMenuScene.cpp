#include "app/scenes/ArMenuScene.h"

#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "app/scenes/InterfaceBuilders.h"
#include "app/scenes/SpellingScene.h"
#include "catalogue/MainDataAnimal.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "platform/world/Animator.h"
#include "platform/world/Camera.h"
#include "shell/ARMenu.h"
#include "shell/ARVRCamera.h"
#include "shell/AppSettings.h"
#include "shell/GetSupportPopupMenu.h"
#include "shell/InformationMenu.h"
#include "shell/OpenARMenu.h"
#include "shell/SceneController.h"
#include "shell/SceneNames.h"
#include "shell/backExit.h"
#include "shell/openSidebar.h"
#include "tracking/objectLink.h"

namespace {

using namespace builders;

using engine::GameObject;
using engine::Ref;
using engine::Vector2;

// Anchored to all four corners, so it covers its parent at any screen size. The flag sets whether
// it is visible at the start.
GameObject& overlay(GameObject& parent, std::string name, bool active) {
    GameObject& object = uiObject(parent, std::move(name), {0, 0}, {1, 1});
    object.setActive(active);
    return object;
}

// A labelled button at `position` from the centre of its parent, calling `action` on `target`.
GameObject& actionButton(GameObject& parent, std::string name, Face face, Vector2 position, engine::Component& target,
                         std::string action, engine::ActionArg arg = {}, Vector2 size = {200, 72}) {
    GameObject& b = uiObject(parent, std::move(name), {.5f, .5f}, {.5f, .5f}, position, size);
    b.addComponent<engine::Image>();
    // The action is plain text, so the compiler does not notice a misspelled or renamed method.
    // The type of arg has to suit the method too.
    b.addComponent<engine::Button>().addCall(target, std::move(action), std::move(arg));
    showFace(b, face);
    return b;
}

// A bar as wide as the tools buttons it sits under. It starts hidden and ignores touches.
GameObject& mark(GameObject& parent, std::string name, Vector2 position) {
    GameObject& m = uiObject(parent, std::move(name), {.5f, .5f}, {.5f, .5f}, position, {110, 8});
    m.addComponent<engine::Image>().raycastTarget = false;
    m.setActive(false);
    return m;
}

// A small icon made here (the support pop-up's default and Korean icons).
std::shared_ptr<engine::Sprite> icon(const std::string& name, engine::Color colour) {
    auto texture = std::make_shared<engine::Texture>(64, 64, name);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) texture->setPixelColor(x, y, colour);
    return engine::Sprite::create(texture);
}

// One flag drives both directions: true leads from closed to open, false leads back. The
// transitions refer to the states and the flag by name, so renaming one means changing each place
// that uses it.
engine::AnimatorController sideBarController() {
    engine::AnimatorController controller;
    controller.name = "SideBar";
    controller.addBool("openBar").addState("closed", 0.3f, false).addState("open", 0.3f, false);
    controller.addTransition("closed", "open").whenTrue("openBar");
    controller.addTransition("open", "closed").whenFalse("openBar");
    return controller;
}

// The tools bar: child 0 and 3 are its buttons, children 1 and 2 mark the open panel.
void buildToolsBar(GameObject& toolsBar, faunix::ARMenu& menu) {
    actionButton(toolsBar, "Tools1Button", iconFace("tools"), {-65, 10}, menu, "toolsbtnfcn", 0, Vector2{110, 72});
    mark(toolsBar, "Tools1Marker", {-65, -36});
    mark(toolsBar, "Tools2Marker", {65, -36});
    actionButton(toolsBar, "Tools2Button", iconFace("more"), {65, 10}, menu, "toolsbtnfcn", 1, Vector2{110, 72});
}

// The AR screen's own overlay: the modes reached from it and the instructions.
void buildArOverlay(GameObject& arOverlay, faunix::ARMenu& menu) {
    actionButton(arOverlay, "FeedingGame", textFace(faunix::InterfaceText::Feeding), {200, -330}, menu, "openScene", 2);
    actionButton(arOverlay, "Quiz", textFace(faunix::InterfaceText::Quiz), {420, -330}, menu, "openScene", 3);
    actionButton(arOverlay, "Selfie", textFace(faunix::InterfaceText::Selfie), {640, -330}, menu, "openScene", 5);
    GameObject& instructions = uiObject(arOverlay, "Instructions", {.5f, 1}, {.5f, 1}, {-200, -60}, {900, 90});
    instructions.addComponent<engine::Image>();
    interfaceLabel(uiObject(instructions, "Text", {0, 0}, {1, 1}), faunix::InterfaceText::PointTheCamera, 30);
    actionButton(instructions, "Close", iconFace("close"), {400, 0}, menu, "closeInstructions",
                 Ref<GameObject>(instructions), Vector2{80, 72});
}

// First tools panel: the quarter turn and the language panel.
void buildFirstToolsPanel(GameObject& tools1, faunix::ARMenu& menu, faunix::MainDataAnimal& data) {
    // As wide as the panel: "Turn all animals" fits its button.
    actionButton(tools1, "Rotate", textFace(faunix::InterfaceText::TurnAllAnimals), {0, 80}, menu, "rotateObj", {},
                 Vector2{256, 72});
    if (GameObject* languagePanel = data.panelIfSet(faunix::MenuSlot::LanguagePanel))
        actionButton(tools1, "Language", textFace(faunix::InterfaceText::Language), {0, -20}, menu,
                     "openLanguageLayout", Ref<GameObject>(languagePanel));
}

// The support pop-up: its icon and button address follow the interface language.
GameObject& buildSupportPopup(GameObject& canvas, faunix::ARMenu& menu, const faunix::AppSettings& settings) {
    GameObject& support = uiObject(canvas, "SupportPopup", {.5f, .5f}, {.5f, .5f}, {}, {700, 420});
    support.addComponent<engine::Image>();
    auto& popup = support.addComponent<faunix::GetSupportPopupMenu>();
    popup.sprite = {icon("support_default", {0.2f, 0.6f, 0.9f, 1}), icon("support_korean", {0.9f, 0.3f, 0.3f, 1})};
    popup.Link = {settings.supportAddress, settings.supportAddressJapanese, settings.supportAddressKorean};
    GameObject& supportIcon = uiObject(support, "Icon", {.5f, 1}, {.5f, 1}, {0, -100}, {128, 128});
    popup.image = supportIcon.addComponent<engine::Image>();
    GameObject& openSupport = uiObject(support, "OpenSupport", {.5f, 0}, {.5f, 0}, {0, 90}, {320, 80});
    openSupport.addComponent<engine::Image>();
    auto& link = openSupport.addComponent<faunix::objectLink>();
    openSupport.addComponent<engine::Button>().addCall(link, "OpenLink");
    showFace(openSupport, textFace(faunix::InterfaceText::SupportHelp), 30);
    popup.ObjectLink = link;
    actionButton(support, "Close", iconFace("close"), {300, 160}, menu, "closeFcn", Ref<GameObject>(support));
    support.setActive(false);
    return support;
}

// Second tools panel: the other AR scenes, the shop and support.
void buildSecondToolsPanel(GameObject& tools2, faunix::ARMenu& menu, GameObject& support) {
    // The feeding card sets open behind their loading screen.
    // One row every 90 units from the top (72 high, 18 apart): the library scene's button and the
    // main scene's "New cards" take the two rows below Spelling.
    actionButton(tools2, "FeedingCards", iconFace("feeding"), {0, 270}, menu, "openSceneObj",
                 std::string(loadingFeedingSceneName));
    actionButton(tools2, "HollowMode", iconFace("hollow"), {0, 180}, menu, "openLockSceneObj",
                 std::string(hollowSceneName));
    actionButton(tools2, "Shop", iconFace("shop"), {0, 90}, menu, "openStore");
    actionButton(tools2, "Support", iconFace("support"), {0, 0}, menu, "openPanel", Ref<GameObject>(support));
    actionButton(tools2, "SpellingGame", textFace(faunix::InterfaceText::Spelling), {0, -90}, menu, "openSceneObj",
                 std::string(spellingSceneName));
}

// The notices by slot: the loading notice, the update notice; the others belong to the capture and
// announcement screens.
void buildNotices(GameObject& canvas, faunix::ARMenu& menu, const faunix::AppSettings& settings,
                  GameObject& arOverlay) {
    using faunix::ARNotice;
    GameObject& notices = overlay(canvas, "Notices", true);
    for (std::size_t slot = 0; slot < 10; ++slot) {
        const std::string name = slot == static_cast<std::size_t>(ARNotice::Loading) ? "LoadingNotice"
            : slot == static_cast<std::size_t>(ARNotice::Update)                     ? "UpdateNotice"
                                                                                     : "Notice" + std::to_string(slot);
        GameObject& n = uiObject(notices, name, {.5f, .5f}, {.5f, .5f}, {}, {800, 300});
        n.addComponent<engine::Image>();
        n.setActive(false);
        menu.panelNotif.push_back(n);
    }
    interfaceLabel(uiObject(menu.notice(ARNotice::Loading), "Text", {0, 0}, {1, 1}), faunix::InterfaceText::Loading,
                   40);
    GameObject& update = menu.notice(ARNotice::Update);
    interfaceLabel(uiObject(update, "Text", {0, .5f}, {1, 1}), faunix::InterfaceText::NewVersion, 32);
    // The update button carries the update page's address as its name.
    GameObject& updateButton = uiObject(update, settings.updateAddress, {.5f, 0}, {.5f, 0}, {-160, 70}, {260, 80});
    updateButton.addComponent<engine::Image>();
    updateButton.addComponent<engine::Button>().addCall(menu, "openUpdateLink", Ref<GameObject>(updateButton));
    interfaceLabel(uiObject(updateButton, "Label", {0, 0}, {1, 1}), faunix::InterfaceText::Update, 30);
    actionButton(update, "Later", textFace(faunix::InterfaceText::Close), {160, -80}, menu, "closeUpdate",
                 Ref<GameObject>(arOverlay));
}

// The stereo viewer: the camera draws into a picture that both eye images show.
void buildStereoView(GameObject& canvas, GameObject& stereoOverlay, GameObject& camera, faunix::ARMenu& menu,
                     faunix::MainDataAnimal& data) {
    GameObject& stereoView = overlay(canvas, "StereoscopicView", true);
    auto& rig = camera.addComponent<faunix::ARVRCamera>();
    rig._camera = camera.getComponent<engine::Camera>();
    rig._stereoscopicView = stereoView;
    rig._renderTexture = std::make_shared<engine::RenderTexture>(engine::RenderTexture{960, 1080, "StereoView"});
    for (const auto& [name, from, to] : {std::tuple{"LeftEye", 0.0f, 0.5f}, std::tuple{"RightEye", 0.5f, 1.0f}}) {
        auto& eye = uiObject(stereoView, name, {from, 0}, {to, 1}).addComponent<engine::RawImage>();
        eye.renderTexture = rig._renderTexture;
        eye.raycastTarget = false;
        (std::string_view(name) == "LeftEye" ? rig._leftEye : rig._rightEye) = eye;
    }
    menu.arvrCamera = rig;
    // The way out of the stereo view, drawn over both eye pictures and named in the language.
    stereoOverlay.setAsLastSibling();
    actionButton(stereoOverlay, "ExitStereo", textFace(faunix::InterfaceText::Back), {0, -300}, menu, "openVRMode", {},
                 Vector2{260, 90});
    // The scene starts in the normal view: the first press of the stereo button enters the stereo view.
    data.ARVRmode = false;
    if (data.vrbtn)
        if (auto* vr = data.vrbtn->getComponent<engine::Button>()) vr->addCall(menu, "openVRMode");
}

// The side bar slides in and out with its animator's "openBar".
void buildSideBar(GameObject& sideBar) {
    sideBar.addComponent<engine::Animator>().controller = sideBarController();
    auto& bar = sideBar.addComponent<faunix::openSidebar>();
    GameObject& toggle = uiObject(sideBar, "Toggle", {1, .5f}, {1, .5f}, {-140, 0}, {60, 160});
    toggle.addComponent<engine::Image>();
    showFace(toggle, iconFace("sidebar"));
    toggle.addComponent<engine::Button>().addCall(bar, "OpenSideBar");
}

// The way back from the library's animal view, with the list's own scroll bar.
void buildLibraryWayBack(GameObject& control, faunix::MainDataAnimal& data, GameObject& arOverlay) {
    GameObject& menuBar = data.panel(faunix::MenuSlot::MenuBar);
    GameObject& listScroll = uiObject(menuBar, "LibraryListScrollbar", {0, 0}, {0, 1}, {320, 0}, {16, -200});
    auto& scrollbar = listScroll.addComponent<engine::Scrollbar>();
    scrollbar.direction = engine::Scrollbar::Direction::BottomToTop;
    auto& back = control.addComponent<faunix::OpenARMenu>();
    back.setPanel(faunix::BackSlot::MenuBar, menuBar);
    back.setPanel(faunix::BackSlot::AnimalControls, data.panel(faunix::MenuSlot::AnimalControls));
    back.setPanel(faunix::BackSlot::ToolsBar, data.panel(faunix::MenuSlot::ToolsBar));
    back.setPanel(faunix::BackSlot::InfoBar, data.panel(faunix::MenuSlot::InfoBar));
    back.setPanel(faunix::BackSlot::AROverlay, arOverlay);
    back.setPanel(faunix::BackSlot::LibraryView, data.panel(faunix::MenuSlot::LibraryView));
    back.Scrollval = scrollbar;
    data.openARMenu = back;
}

// The back key asks before quitting.
void buildExitPrompt(GameObject& canvas, GameObject& control) {
    GameObject& prompt = uiObject(canvas, "ExitPrompt", {.5f, .5f}, {.5f, .5f}, {}, {900, 240});
    prompt.addComponent<engine::Image>();
    interfaceLabel(uiObject(prompt, "Text", {0, 0}, {1, 1}), faunix::InterfaceText::PressBackToQuit, 40);
    prompt.setActive(false);
    control.addComponent<faunix::backExit>().textureExit = prompt;
}

// The loading overlay hides itself after the scene's first seconds; it does not hold up the first
// touches, and it is a band over the top of the view, so the camera's picture and the animals found
// on the cards show from the first frame.
void buildLoadingOverlay(GameObject& canvas, GameObject& control) {
    GameObject& loading = uiObject(canvas, "LoadingOverlay", {0, 1}, {1, 1}, {0, -40}, {0, 80});
    auto& band = loading.addComponent<engine::Image>();
    band.raycastTarget = false;
    band.color = {0, 0, 0, .45f};
    interfaceLabel(uiObject(loading, "Text", {0, 0}, {1, 1}), faunix::InterfaceText::Loading, 40).color =
        engine::Color::white();
    control.addComponent<faunix::SceneController>().loadObj = loading;
}

}  // namespace

faunix::ARMenu& buildArMenu(engine::Scene& scene, GameObject& canvas, faunix::MainDataAnimal& data, GameObject& camera,
                            std::vector<Ref<GameObject>> animalHolders) {
    const faunix::AppSettings& settings = scene.engine().service<faunix::AppSettings>();

    GameObject& control = scene.createObject("ARMenu");
    auto& menu = control.addComponent<faunix::ARMenu>();
    menu.MD = data;
    menu.animalobject = std::move(animalHolders);
    menu.forceUpdate = settings.forceUpdate;

    // The screen panels by slot.
    GameObject& arOverlay = overlay(canvas, "AROverlay", true);
    // The tools: hidden with the stereo view, and the catalogue's tools bar, which the library
    // view hides.
    GameObject& tools = overlay(canvas, "ARTools", true);
    data.setPanel(faunix::MenuSlot::ToolsBar, tools);
    GameObject& toolsBar = uiObject(tools, "ARToolsBar", {.5f, 1}, {.5f, 1}, {500, -60}, {260, 100});
    GameObject& tools1 = uiObject(tools, "ARTools1", {.5f, 1}, {.5f, 1}, {500, -260}, {260, 280});
    // Seven rows of buttons (the last two the library scene's and the main scene's "New cards").
    GameObject& tools2 = uiObject(tools, "ARTools2", {.5f, 1}, {.5f, 1}, {500, -460}, {260, 680});
    tools1.setActive(false);
    tools2.setActive(false);
    GameObject& stereoOverlay = overlay(canvas, "StereoOverlay", false);
    // In ARPanel order: Overlay, Tools1, Overlay2, Tools2, ToolsBar, StereoOverlay, StereoHidden1, StereoHidden2.
    menu.panelAR = {arOverlay, tools1,        data.panel(faunix::MenuSlot::InfoBar), tools2,
                    toolsBar,  stereoOverlay, data.panel(faunix::MenuSlot::MenuBar), tools};

    buildToolsBar(toolsBar, menu);
    buildArOverlay(arOverlay, menu);
    buildFirstToolsPanel(tools1, menu, data);
    buildSecondToolsPanel(tools2, menu, buildSupportPopup(canvas, menu, settings));
    buildNotices(canvas, menu, settings, arOverlay);
    buildStereoView(canvas, stereoOverlay, camera, menu, data);
    buildSideBar(data.panel(faunix::MenuSlot::SideBar));
    buildLibraryWayBack(control, data, arOverlay);
    buildExitPrompt(canvas, control);
    buildLoadingOverlay(canvas, control);
    return menu;
}

// Collects the first child of each image target, in target order. Targets without children are
// skipped, so a position in the result is not always a target number: if the second of three
// targets is empty, the third target's child is at index 1.
std::vector<Ref<GameObject>> cardHolders(const GameObject& imageTargets) {
    std::vector<Ref<GameObject>> holders;
    for (std::size_t i = 0; i < imageTargets.childCount(); ++i) {
        const GameObject& target = imageTargets.child(i);
        if (target.childCount() > 0) holders.push_back(target.child(0));
    }
    return holders;
}

// Expects the cells to be in the list already, since cells added later get no mark and no click.
// Call it once per list; a second call would add another set of marks and clicks.
faunix::InformationMenu& addInformationMenu(GameObject& list, faunix::MainDataAnimal& data) {
    auto& information = list.addComponent<faunix::InformationMenu>();
    information.MD = data;
    for (std::size_t i = 0; i < list.childCount(); ++i) {
        GameObject& cell = list.child(i);
        // The chosen cell's mark, behind the cell's own children.
        GameObject& chosen = uiObject(cell, "Chosen", {0, 0}, {1, 1});
        chosen.addComponent<engine::Image>().raycastTarget = false;
        // Being first puts the mark behind the rest of the cell, but it also moves the cell's
        // other children up by one index.
        chosen.setAsFirstSibling();
        chosen.setActive(false);
        // Added for every cell, even one without a button, so that entry i is the mark of cell i.
        information.m_ChildBtn.push_back(chosen);
        if (auto* button = cell.getComponent<engine::Button>())
            button->addCall(information, "Click", Ref<GameObject>(cell));
    }
    return information;
}
