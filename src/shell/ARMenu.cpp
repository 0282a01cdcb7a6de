/*
 * Drives the menu of the AR scene: scene changes, panels and notices, the angle of the card
 * animals, web pages and the stereo viewer. Panels and notices are looked up by slot through
 * panel() and notice(). Scenes given by name load from a routine after the loading notice has been
 * shown, while openScene() loads at once. Between calls, rotate90 remembers which angle comes
 * next, and ARVRmode in MainDataAnimal remembers the viewer mode, which a routine then applies
 * over the following frames.
 */
#include "shell/ARMenu.h"

#include <algorithm>
#include <cctype>

#include "catalogue/MainDataAnimal.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/device/XrSettings.h"
#include "platform/io/Prefs.h"
#include "platform/io/Strings.h"
#include "services/FirebaseManager.h"
#include "shell/ARVRCamera.h"
#include "shell/AppSettings.h"
#include "shell/SceneNames.h"
#include "tracking/MainScript.h"

namespace faunix {

ENGINE_ACTIONS(ARMenu, openScene, openSceneObj, openLockSceneObj, toolsbtnfcn, rotateObj, rotateToDefault, openVRMode,
               closeFcn, openBtn, openPanel, openLanguageLayout, closeInstructions, openLink, openUpdateLink, openStore,
               closeUpdate)

engine::ClassInstance<ARMenu> ARMenu::curr;

namespace {

// The animal is the holder's first child. Only its x angle is replaced, and with an absolute
// value, so turning the same holder twice in one pass does no harm.
void turn(engine::GameObject& holder, bool turned) {
    engine::Transform& animal = holder.child(0).transform();
    engine::Vector3 angles = animal.localEulerAngles();
    angles.x = ARMenu::turnAngle(holder.name(), turned);
    animal.setLocalEulerAngles(angles);
}

}  // namespace

engine::GameObject& ARMenu::panel(ARPanel slot) const {
    return engine::requiredSlot(panelAR, static_cast<std::size_t>(slot), "ARMenu.panelAR");
}
engine::GameObject& ARMenu::notice(ARNotice slot) const {
    return engine::requiredSlot(panelNotif, static_cast<std::size_t>(slot), "ARMenu.panelNotif");
}

void ARMenu::start() {
    if (FirebaseManager::instance) FirebaseManager::instance->analytics().SelectedScreenARCardMode();
    curr = *this;
    // This menu also stands in as the current LibraryMenu, so code that goes through that instance
    // reaches it.
    LibraryMenu::current = *this;
}

void ARMenu::onEnable() { panel(ARPanel::Overlay).setActive(true); }

// ---- scene changes -------------------------------------------------------------------------------

void ARMenu::openScene(int level) {
    switch (level) {
        case 2: engine().scenes().loadScene(cardboardFeedingSceneName); break;
        case 3: engine().scenes().loadScene(quizSceneName); break;
        case 5: engine().scenes().loadScene(selfieSceneName); break;
        default: break;
    }
}

void ARMenu::openSceneObj(std::string level) { startRoutine(OnLoadScene(std::move(level)), "OnLoadScene"); }

// The requested scene is ignored: a locked entry leads to the hollow scene whatever it names.
void ARMenu::openLockSceneObj(const std::string& /*loads*/) {
    startRoutine(OnLoadScene(hollowSceneName), "OnLoadScene");
}

// Takes the name by value because the routine still needs it after the wait, when the caller's
// string may be gone.
engine::Routine ARMenu::OnLoadScene(std::string level) {
    notice(ARNotice::Loading).setActive(true);
    co_await engine::seconds(sceneDelay);
    engine().scenes().loadScene(level);
}

// ---- panels --------------------------------------------------------------------------------------

void ARMenu::toolsbtnfcn(int which) {
    engine::GameObject& bar = panel(ARPanel::ToolsBar);
    // 0 means the first tools panel with the bar's child 1; any other number means the second
    // panel with child 2.
    const bool first = which == 0;
    engine::GameObject& shown = panel(first ? ARPanel::Tools1 : ARPanel::Tools2);
    engine::GameObject& other = panel(first ? ARPanel::Tools2 : ARPanel::Tools1);
    engine::GameObject& marker = bar.child(first ? 1 : 2);
    engine::GameObject& otherMarker = bar.child(first ? 2 : 1);

    // The marker, not the panel, decides whether this press opens or closes. It is read before
    // anything changes: with it lit, panel and marker both go off; with it dark, both go on. The
    // other pair goes off either way.
    const bool open = marker.activeInHierarchy();
    shown.setActive(!open);
    other.setActive(false);
    otherMarker.setActive(false);
    marker.setActive(!open);
}

void ARMenu::closeForLibrary() {
    for (std::size_t slot = 0; slot < panelNotif.size(); ++slot) {
        if (slot == static_cast<std::size_t>(ARNotice::Kept)) continue;
        engine::GameObject& shown = notice(static_cast<ARNotice>(slot));
        if (shown.activeSelf()) shown.setActive(false);
    }
    for (ARPanel slot : {ARPanel::Overlay, ARPanel::Overlay2})
        if (panel(slot).activeSelf()) panel(slot).setActive(false);
    // Goes through toolsbtnfcn() so that the marker on the bar changes together with the panel.
    // That call is a toggle, hence the test: for a panel already closed it could open it.
    if (panel(ARPanel::Tools1).activeSelf()) toolsbtnfcn(0);
    if (panel(ARPanel::Tools2).activeSelf()) toolsbtnfcn(1);
}

void ARMenu::closeFcn(const engine::Ref<engine::GameObject>& btn) { btn->setActive(false); }

void ARMenu::openBtn(const engine::Ref<engine::GameObject>& obtn) { obtn->setActive(!obtn->activeSelf()); }

void ARMenu::openPanel(const engine::Ref<engine::GameObject>& go) { go->setActive(true); }

void ARMenu::openLanguageLayout(const engine::Ref<engine::GameObject>& gm) { gm->setActive(true); }

void ARMenu::closeInstructions(const engine::Ref<engine::GameObject>& ins) { ins->destroy(); }

// ---- the card animals' angle ---------------------------------------------------------------------

float ARMenu::turnAngle(const std::string& holderName, bool turned) {
    // Feeding holders rest at different angles from the others. The match ignores case:
    // "Feeding_Cow" gives 270 when turned and 0 when not, while "Cow" gives 0 and 90.
    const bool feeding = engine::toLower(holderName).find("feeding") != std::string::npos;
    if (feeding) return turned ? 270.0f : 0.0f;
    return turned ? 0.0f : 90.0f;
}

// Collects the holders from both menu lists and the MainScript, then gives them all the angle that
// rotate90 selects.
void ARMenu::rotateObj() {
    std::vector<engine::GameObject*> holders;
    for (const auto& holder : animalobject) holders.push_back(holder.get());
    for (const auto& holder : animalobject2) holders.push_back(holder.get());
    // Scenes without a MainScript have no further holders.
    if (MainScript::_CurrentScript)
        for (const auto& holder : MainScript::_CurrentScript->AnimalObject()) holders.push_back(holder.get());
    // Each animal turns once: a holder whose first child is a holder itself (a card target in the
    // MainScript's list, whose model root the menu holds) leaves the turn to that inner holder, so
    // the animal turns and not the model root, whose angle a card's found report resets.
    const auto isHolder = [&holders](const engine::GameObject& object) {
        return std::find(holders.begin(), holders.end(), &object) != holders.end();
    };
    // If the list holds a card target and also its first child, the model root, the target is
    // skipped and the root turns the animal below it. Null entries are skipped as well.
    for (engine::GameObject* holder : holders)
        if (holder && !(holder->childCount() > 0 && isHolder(holder->child(0)))) turn(*holder, rotate90);
    // The flag names the angle for the next call, not the present one. Starting from false, a call
    // sets an ordinary animal to 90 and leaves true; the next sets 0 and leaves false.
    rotate90 = !rotate90;
}

void ARMenu::rotateToDefault() {
    // With the flag true, one more turn brings ordinary animals to 0 and feeding ones to 270, and
    // clears it. With the flag false nothing moves.
    if (rotate90) rotateObj();
}

// ---- pages and the update notice -----------------------------------------------------------------

void ARMenu::openLink(std::string link) { engine().application().openURL(std::move(link)); }

// The object's name is itself the address to open.
void ARMenu::openUpdateLink(const engine::Ref<engine::GameObject>& gm) { engine().application().openURL(gm->name()); }

void ARMenu::openStore() {
    const AppSettings& settings = engine().service<AppSettings>();
    const bool japanese = engine().prefs().getString("Language") == "japanese";
    engine().application().openURL(japanese ? settings.japaneseShopAddress : settings.productPageAddress);
}

void ARMenu::closeUpdate(const engine::Ref<engine::GameObject>& gm) {
    // A forced update cannot be dismissed: closing it quits the app, and the return leaves the
    // notice showing until then.
    if (forceUpdate != 0) {
        engine().application().quit();
        return;
    }
    notice(ARNotice::Update).setActive(false);
    gm->setActive(true);
}

// ---- the stereo viewer ---------------------------------------------------------------------------

void ARMenu::openVRMode() {
    MainDataAnimal& data = *MD;
    if (data.ARVRmode) {
        // The mode flips at once, before the view has changed, so a second press during the switch
        // asks for the opposite mode.
        data.ARVRmode = false;
        startRoutine(SwitcherXRSettings(false, "none"), "SwitcherXRSettings");
    } else {
        data.ARVRmode = true;
        startRoutine(SwitcherXRSettings(true, "vuforia"), "SwitcherXRSettings");
    }
}

engine::Routine ARMenu::SwitcherXRSettings(bool isEnabled, std::string deviceName) {
    auto& xr = engine().service<engine::XrSettings>();
    xr.loadDeviceByName(std::move(deviceName));
    // The device is requested one frame before it is enabled or disabled, and the cameras and
    // panels follow a frame after that.
    co_await engine::nextFrame();
    xr.enabled = isEnabled;
    co_await engine::nextFrame();
    log().warning(isEnabled ? "True" : "False");
    if (isEnabled)
        CameraGlass();
    else
        NormalCam();
}

// Mirror image of NormalCam(): a panel switched here must be switched back there, or it keeps the
// wrong state after leaving the viewer.
void ARMenu::CameraGlass() {
    panel(ARPanel::Overlay).setActive(false);
    panel(ARPanel::StereoOverlay).setActive(true);
    panel(ARPanel::StereoHidden1).setActive(false);
    panel(ARPanel::StereoHidden2).setActive(false);
    arvrCamera->ActivateStereoscopicView();
}

void ARMenu::NormalCam() {
    panel(ARPanel::Overlay).setActive(true);
    panel(ARPanel::StereoOverlay).setActive(false);
    panel(ARPanel::StereoHidden1).setActive(true);
    panel(ARPanel::StereoHidden2).setActive(true);
    arvrCamera->DeactivateStereoscopicView();
}

}  // namespace faunix
