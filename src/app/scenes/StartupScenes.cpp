/*
 * Builds the two scenes the app starts with. The first puts the start-up components on one "App"
 * object and covers the screen with a caution notice, whose button calls SplashLoad; the second
 * holds the splash component and a loading label. Components are created before the interface,
 * since the button needs its target and the version component is given its label at the end.
 */
#include "app/scenes/StartupScenes.h"

#include <string>

#include "app/scenes/AnnouncementScenes.h"
#include "app/scenes/InterfaceBuilders.h"
#include "content/MakerServiceSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/AppsVersion.h"
#include "shell/ClearCache.h"
#include "shell/ClearPath.h"
#include "shell/MainPath.h"
#include "shell/PermissionManager.h"
#include "shell/PlayerPrefModule.h"
#include "shell/SplashLoad.h"
#include "shell/splash.h"

namespace {

using namespace builders;

// Settings of this build.
constexpr const char* versionText = "v.1.0..1.2.I_01012026";
// The two service versions are kept apart so that one can change without the other; both are
// copied into AppsVersion below.
constexpr int languageDataApiVersion = 1;
constexpr int fileApiVersion = 2;

}  // namespace

void buildStartupScene(engine::Scene& scene) {
    using namespace faunix;

    // Paths and the version first: the clean-ups read them when they are created.
    engine::GameObject& app = scene.createObject("App");
    // The address comes from an engine service, so MakerServiceSettings has to be registered
    // before this scene is built.
    app.addComponent<MainPath>().Linkdownload = scene.engine().service<MakerServiceSettings>().assetAddress;
    auto& version = app.addComponent<AppsVersion>();
    version.VersionText = versionText;
    version.staging = Staging::I;
    version.VersionVornlangAPI = languageDataApiVersion;
    version.VersionGetFileAPI = fileApiVersion;
    auto& clearCache = app.addComponent<ClearCache>();
    clearCache._appVersion = version;
    clearCache._thisBuildNeedClearCache = true;
    app.addComponent<ClearPath>();
    app.addComponent<PlayerPrefModule>();
    app.addComponent<PermissionManager>();
    // Kept by reference because the notice's button is wired to it further down.
    auto& splashLoad = app.addComponent<SplashLoad>();
    buildAnnouncementManager(scene);

    engine::GameObject& canvas = screenCanvas(scene);
    engine::GameObject& notice = canvas.createChild("CautionNotice");
    place(notice, {0, 0}, {1, 1});
    notice.addComponent<engine::Image>().color = {1, 0.97f, 0.86f, 1};
    engine::GameObject& title = notice.createChild("Title");
    place(title, {.1f, .7f}, {.9f, .85f});
    interfaceLabel(title, faunix::InterfaceText::CautionTitle, 64);
    engine::GameObject& body = notice.createChild("Message");
    place(body, {.1f, .35f}, {.9f, .68f});
    interfaceLabel(body, faunix::InterfaceText::CautionMessage, 36);
    engine::GameObject& button = notice.createChild("OkButton");
    place(button, {.5f, .15f}, {.5f, .15f}, {}, {360, 110});
    button.addComponent<engine::Image>();
    button.addComponent<engine::Button>().addCall(splashLoad, "NotifCaution");
    interfaceLabel(button.createChild("Text"), faunix::InterfaceText::Ok, 44);

    engine::GameObject& versionLabel = canvas.createChild("Version");
    // Anchor and pivot are both the lower right corner, so the offset leaves 20 units to each edge
    // and the box extends up and to the left.
    place(versionLabel, {1, 0}, {1, 0}, {-20, 20}, {520, 40}).pivot = {1, 0};
    // Left empty here; AppsVersion holds the version string and receives this label to show it.
    version.UIText = label(versionLabel, "", 24, engine::TextAnchor::LowerRight);
}

void buildSplashScreen(engine::Scene& scene) {
    scene.createObject("Splash").addComponent<faunix::splash>();
    engine::GameObject& canvas = screenCanvas(scene);
    engine::GameObject& loading = canvas.createChild("Loading");
    place(loading, {0, 0}, {1, 1});
    // A fixed name, so it bypasses the interface texts the caution notice uses.
    label(loading, "Faunix", 96, engine::TextAnchor::MiddleCenter);
}
