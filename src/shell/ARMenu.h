#pragma once
// ARMenu: the menu controller of an AR scene. Its public actions are bound to the AR screen's
// buttons.
//
// Screen objects (scene settings):
//   panelAR     0 the AR screen's main overlay (shown each time the menu is enabled); 1 the first
//               tools panel; 2 a further overlay of the AR screen; 3 the second tools panel; 4 the
//               tools button bar, whose children 1 and 2 mark an open first or second tools panel;
//               5 the stereo-view overlay; 6 and 7 overlays the stereo view hides.
//   panelNotif  7 the loading notice shown before a scene change; 9 the update notice.
// A missing entry is a scene error: the action that needs it stops there with a logged error.
//
//   start              reports the AR card screen to analytics (when the service is there), then
//                      curr = this (and LibraryMenu::current, through which the library view
//                      asks it to close its panels).
//   openScene(level)   2 "CardboardFeeding", 3 "animalquiz", 5 "selfiesMode"; any other level
//                      does nothing.
//   openSceneObj(name) shows the loading notice and opens the scene `name` 1.5 s later (an unknown
//                      name leaves the notice up and the engine logs the error).
//   openLockSceneObj   the same for "Hollowmode" (the argument is not used).
//   toolsbtnfcn(which)  toggles tools panel `which` (0 or 1) and closes the other one.
//   rotateObj          turns every card animal (the first child of each holder in animalobject,
//                      animalobject2 and the MainScript's AnimalObject, when the scene has one) a
//                      quarter turn about its X axis, or back: X = 90 / back to 0, or for holders
//                      whose name contains "feeding" X = 0 / back to 270; Y and Z are kept. A
//                      holder whose first child is itself a holder is left to that one (each
//                      animal turns once).
//   rotateToDefault    turns them back when they are turned.
//   openVRMode         flips MD->ARVRmode and switches the stereo view to match two frames later
//                      (the XR device "vuforia" on, or "none" off; see SwitcherXRSettings).
//   openStore          the Japanese shop when the stored "Language" is "japanese", the product
//                      page otherwise (addresses from AppSettings).
//   closeUpdate(gm)    quits when forceUpdate is non-zero; otherwise hides the update notice and
//                      shows gm.

#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/LibraryMenu.h"
#include "platform/core/Actions.h"
#include "platform/core/ClassInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {
class GameObject;
}

namespace faunix {

class ARVRCamera;
class MainDataAnimal;

// Slots of ARMenu::panelAR.
enum class ARPanel : std::size_t {
    Overlay = 0,        // the AR screen's main overlay
    Tools1 = 1,         // the first tools panel
    Overlay2 = 2,       // a further overlay, hidden with the main one by the library view
    Tools2 = 3,         // the second tools panel
    ToolsBar = 4,       // the tools button bar; its children 1 and 2 mark an open tools panel
    StereoOverlay = 5,  // shown with the stereo view
    StereoHidden1 = 6,  // hidden with the stereo view
    StereoHidden2 = 7,  // hidden with the stereo view
};

// Slots of ARMenu::panelNotif.
enum class ARNotice : std::size_t {
    Loading = 7,  // shown before a scene change
    Kept = 8,     // the one notice the library view leaves up
    Update = 9,   // the update notice
};

class ARMenu : public LibraryMenu {
    ENGINE_COMPONENT(ARMenu)

public:
    // The instance that started last; empty once its scene is gone.
    static engine::ClassInstance<ARMenu> curr;

    static constexpr float sceneDelay = 1.5f;  // seconds the loading notice shows before a change

    engine::Ref<ARVRCamera> arvrCamera;
    std::vector<engine::Ref<engine::GameObject>> panelAR;
    std::vector<engine::Ref<engine::GameObject>> panelNotif;
    std::vector<engine::Ref<engine::GameObject>> animalobject;   // card animal holders
    std::vector<engine::Ref<engine::GameObject>> animalobject2;  // more holders
    engine::Ref<MainDataAnimal> MD;
    bool rotate90 = false;         // the animals are turned away from their default angle
    std::int32_t forceUpdate = 0;  // non-zero: closing the update notice quits

    void start() override;
    void onEnable() override;

    // Scene changes.
    void openScene(int level);
    void openSceneObj(std::string level);
    void openLockSceneObj(const std::string& loads);
    engine::Routine OnLoadScene(std::string level);

    // Panels and objects.
    void toolsbtnfcn(int which);
    void closeFcn(const engine::Ref<engine::GameObject>& btn);
    void openBtn(const engine::Ref<engine::GameObject>& obtn);
    void openPanel(const engine::Ref<engine::GameObject>& go);
    void openLanguageLayout(const engine::Ref<engine::GameObject>& gm);
    void closeInstructions(const engine::Ref<engine::GameObject>& ins);

    // The card animals' angle.
    void rotateObj();
    void rotateToDefault();

    // Pages and the update notice.
    void openLink(std::string link);
    void openUpdateLink(const engine::Ref<engine::GameObject>& gm);
    void openStore();
    void closeUpdate(const engine::Ref<engine::GameObject>& gm);

    // The stereo viewer.
    void openVRMode();
    engine::Routine SwitcherXRSettings(bool isEnabled, std::string deviceName);
    void CameraGlass();
    void NormalCam();

    // The X angle a holder's animal is given when the animals turn (from their default angle when
    // `turned` is false, back to it when true); holders named "...feeding..." face the other way.
    static float turnAngle(const std::string& holderName, bool turned);

    // The object in a slot; a slot the scene has not set throws (IndexOutOfRange, MissingReference).
    engine::GameObject& panel(ARPanel slot) const;
    engine::GameObject& notice(ARNotice slot) const;

    // Makes way for the library view: hides every shown notice but the kept one, hides the
    // overlays and closes an open tools panel (through toolsbtnfcn).
    void closeForLibrary() override;
};

}  // namespace faunix
