/*
 * Assembles the loading screen around one usingjason component on the canvas: the version text,
 * the bar's image and the caution notice are made here and handed to it as references, and the
 * notice's start button calls back into it. The flag has its own loadflag component, which holds
 * its picture and the loading panel. The store link sits on a separate root object, apart from the
 * canvas.
 */
#include "app/scenes/LanguageScenes.h"

#include "app/scenes/InterfaceBuilders.h"
#include "app/scenes/LanguagePanel.h"
#include "content/MakerServiceSettings.h"
#include "localisation/LoadHandlingData.h"
#include "localisation/loadflag.h"
#include "localisation/usingjason.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/world/Camera.h"

namespace {

using namespace builders;

// The `const char*` name matters: builders::uiObject also accepts five arguments, and a string
// literal is what makes this overload the better match. With a std::string name the builders one
// would be taken, reading the third and fourth values as minimum and maximum anchors and the last
// as a position.
engine::GameObject& uiObject(engine::GameObject& parent, const char* name, engine::Vector2 anchor,
                             engine::Vector2 position, engine::Vector2 size) {
    return builders::uiObject(parent, name, anchor, anchor, position, size);
}

}  // namespace

void buildLoadingFeedingScene(engine::Scene& scene) {
    engine::GameObject& camera = scene.createObject("Camera");
    camera.setTag("MainCamera");
    camera.addComponent<engine::Camera>();
    engine::GameObject& canvas = screenCanvas(scene);
    auto& loading = canvas.addComponent<faunix::usingjason>();

    engine::GameObject& version = uiObject(canvas, "Version", {1, 0}, {-200, 40}, {380, 40});
    label(version, "", 24, engine::TextAnchor::LowerRight);
    loading.TextVersion = version.getComponent<engine::Text>();

    engine::GameObject& bar = uiObject(canvas, "LoaderBar", {.5f, 0}, {0, 120}, {900, 30});
    auto& fill = bar.addComponent<engine::Image>();
    fill.color = engine::Color{0.2f, 0.7f, 0.3f, 1};
    loading.loaderimage = fill;

    engine::GameObject& flag = uiObject(canvas, "Flag", {0, 1}, {80, -60}, {96, 64});
    auto& flagShow = flag.addComponent<faunix::loadflag>();
    flagShow.flag = flag.addComponent<engine::Image>();
    engine::GameObject& loadingPanel = uiObject(canvas, "LoadingPanel", {.5f, .5f}, {0, 0}, {600, 200});
    addInterfaceText(uiObject(loadingPanel, "Label", {.5f, .5f}, {0, 0}, {580, 80}), faunix::InterfaceText::Loading,
                     40);
    // Hidden at the start, while the caution notice below stays shown.
    loadingPanel.setActive(false);
    flagShow.loadingPanel = loadingPanel;

    engine::GameObject& caution = uiObject(canvas, "Caution", {.5f, .5f}, {0, 0}, {1000, 500});
    caution.addComponent<engine::Image>();
    addInterfaceText(uiObject(caution, "Notice", {.5f, 1}, {0, -150}, {940, 200}),
                     faunix::InterfaceText::CautionLookAround, 32);
    engine::GameObject& start = uiObject(caution, "StartButton", {.5f, 0}, {0, 80}, {300, 90});
    start.addComponent<engine::Image>().color = engine::Color{0.30f, 0.69f, 0.31f, 1};  // a button on the white notice
    // The action is named in a string, so the compiler does not notice if GoMulai is renamed.
    start.addComponent<engine::Button>().addCall(loading, "GoMulai");
    engine::GameObject& startLabel = uiObject(start, "Label", {.5f, .5f}, {0, 0}, {280, 80});
    addInterfaceText(startLabel, faunix::InterfaceText::Start, 36);
    // The label object had no Text until addInterfaceText added one, so the colour has to be set
    // after that call.
    startLabel.getComponent<engine::Text>()->color = engine::Color::white();
    loading.imgCaution = caution;

    addStoreLink(scene, scene.engine().service<faunix::MakerServiceSettings>().storeLinkAddress);
}

faunix::GetMyIp& addStoreLink(engine::Scene& scene, std::string address) {
    engine::GameObject& object = scene.createObject("StoreLink");
    auto& link = object.addComponent<faunix::GetMyIp>();
    // The handler is added to the same object as the fetch that uses it, so one root carries both.
    link._LoadHandlingData = object.addComponent<faunix::LoadHandlingData>();
    link.My_API_LINKSTORE = std::move(address);
    return link;
}
