#include "app/scenes/CaptureScenes.h"

#include <string>
#include <vector>

#include "app/scenes/InterfaceBuilders.h"
#include "app/scenes/LanguagePanel.h"
#include "app/scenes/MainSceneCatalogue.h"
#include "capture/CaptureAndScreenRecordManagerRev.h"
#include "capture/SliderHandlerCapture.h"
#include "capture/TimeCounter.h"
#include "capture/selfieScreenshot.h"
#include "capture/selfiesControl.h"
#include "localisation/TextUI.h"
#include "localisation/changeLanguage.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/media/AudioMixer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "platform/world/Camera.h"
#include "platform/world/Renderer.h"
#include "shell/backCardboard.h"

namespace {

using namespace builders;

using engine::GameObject;
using engine::Vector2;

GameObject& control(GameObject& parent, const char* name, Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject& b = uiObject(parent, name, anchor, anchor, position, size);
    b.addComponent<engine::Image>();
    b.addComponent<engine::Button>();
    return b;
}

// The selfie animals, in the order the decks' skip lists expect: A to Z, where the dog comes three
// times (the educational deck's, the Faunix deck's and the third deck's, indices 3 to 5) and J, O,
// P, R, S and W twice (the educational deck's first, then the one the other decks share).
std::vector<std::string> selfieAnimals() {
    std::vector<std::string> names;
    const auto& animals = mainscene::catalogueAnimals();
    for (std::size_t i = 0; i < 26; ++i) {
        const std::string& name = animals[i].name;
        if (name == "Dog") {
            names.insert(names.end(), {"Dog2", "Dog", "Dog"});
            continue;
        }
        names.push_back(name);
        if (std::string("JOPRSW").find(name[0]) != std::string::npos) names.push_back(name);
    }
    return names;  // 34
}

}  // namespace

faunix::CaptureAndScreenRecordManagerRev& buildCaptureBar(GameObject& canvas, GameObject& camera) {
    auto& listener = camera.getComponent<engine::AudioListener>() ? *camera.getComponent<engine::AudioListener>()
                                                                  : camera.addComponent<engine::AudioListener>();
    // Left of the side bar, above the mode buttons. The bar's own object takes no presses: a press
    // on the bar background would start a recording that no control shows.
    GameObject& bar = uiObject(canvas, "CaptureBar", {1, 0}, {1, 0}, {-330, 600}, {260, 420});
    auto& manager = bar.addComponent<faunix::CaptureAndScreenRecordManagerRev>();
    manager._Camera = *camera.getComponent<engine::Camera>();
    manager._Listener = listener;

    // The slider: labels (photo, video), then the bar whose value is the mode.
    GameObject& slider = uiObject(bar, "Slider", {.5f, 1}, {.5f, 1}, {0, -40}, {240, 70});
    auto& handler = slider.addComponent<faunix::SliderHandlerCapture>();
    GameObject& labels = uiObject(slider, "Labels", {0, 0}, {1, 1});
    addInterfaceText(uiObject(labels, "Photo", {0, 0}, {.5f, 1}), faunix::InterfaceText::Photo, 24)
        .gameObject()
        .getComponent<engine::Text>()
        ->color = engine::Color::white();
    addInterfaceText(uiObject(labels, "Video", {.5f, 0}, {1, 1}), faunix::InterfaceText::Video, 24)
        .gameObject()
        .getComponent<engine::Text>()
        ->color = engine::Color{1, 1, 1, .5f};
    GameObject& scroll = uiObject(slider, "Bar", {0, 0}, {1, 0}, {0, -10}, {0, 20});
    scroll.addComponent<engine::Image>().color = engine::Color{0, 0, 0, .35f};
    scroll.addComponent<engine::Scrollbar>().size = .5f;
    manager._sliderHandlerCapture = handler;

    GameObject& shutter = control(bar, "Shutter", {.5f, .5f}, {-60, 20}, {110, 110});
    shutter.getComponent<engine::Button>()->addCall(manager, "TakeShoot");
    showFace(shutter, iconFace("camera"));
    GameObject& record = control(bar, "Record", {.5f, .5f}, {60, 20}, {110, 110});
    record.getComponent<engine::Button>()->addCall(manager, "Klik");
    showFace(record, iconFace("record"));
    record.setActive(false);
    GameObject& stop = control(bar, "Stop", {.5f, .5f}, {60, 20}, {110, 110});
    stop.getComponent<engine::Button>()->addCall(manager, "Klik");
    showFace(stop, iconFace("stop"));
    GameObject& clock = uiObject(stop, "Clock", {0, 0}, {1, 1});
    uiObject(clock, "Dot", {0, 1}, {0, 1}, {10, -10}, {16, 16}).addComponent<engine::Image>().color =
        engine::Color{1, 0, 0, 1};
    GameObject& time = uiObject(clock, "Time", {.5f, 0}, {.5f, 0}, {0, -24}, {120, 36});
    label(time, "0:00", 26).color = engine::Color::white();
    time.addComponent<faunix::TimeCounter>();
    stop.setActive(false);

    GameObject& next = control(bar, "Next", {.5f, 0}, {60, 60}, {100, 70});
    next.getComponent<engine::Button>()->addCall(handler, "ChangeScrollValue", 1.f);
    showFace(next, iconFace("record"));  // to video
    GameObject& prev = control(bar, "Prev", {.5f, 0}, {-60, 60}, {100, 70});
    prev.getComponent<engine::Button>()->addCall(handler, "ChangeScrollValue", 0.f);
    showFace(prev, iconFace("camera"));  // to photo
    prev.setActive(false);
    handler.startRecord = record;
    handler.stopRecord = stop;
    handler.nextButton = next;
    handler.prevButton = prev;

    GameObject& notice = uiObject(canvas, "CaptureNotice", {.5f, .5f}, {.5f, .5f}, {0, -300}, {600, 90});
    notice.addComponent<engine::Image>().color = engine::Color{0, 0, 0, .6f};
    manager.m_notifText = label(uiObject(notice, "Text", {0, 0}, {1, 1}), "", 32);
    manager.m_notifText->color = engine::Color::white();
    manager.m_notif = notice;
    notice.setActive(false);
    return manager;
}

void buildSelfieScene(engine::Scene& scene) {
    GameObject& camera = scene.createObject("Camera");
    camera.setTag("MainCamera");
    auto& cam = camera.addComponent<engine::Camera>();
    cam.backgroundColor = engine::Color{0.55f, 0.78f, 0.95f, 1};  // while there is no camera picture
    cam.showCameraFeed = true;                                    // the selfie's background
    camera.addComponent<engine::AudioListener>();
    scene.createObject("Back").addComponent<faunix::backCardboard>();  // the back key

    // Outer holder (pinch scale, tilt), middle (pan), inner (turn; its children are the animals).
    GameObject& objEdit = scene.createObject("objEdit");
    objEdit.transform().setLocalPosition({0, 0, 50});
    objEdit.transform().setLocalScale({100, 100, 100});
    GameObject& objEdit2 = objEdit.createChild("objEdit2");
    GameObject& objEdit3 = objEdit2.createChild("objEdit3");
    for (const std::string& name : selfieAnimals()) {
        GameObject& animal = objEdit3.createChild(name);
        // Most of them a third of the screen high, standing above the animal controls.
        animal.transform().setLocalPosition({0, -.1f, 0});
        animal.transform().setLocalScale({.16f, .16f, .16f});
        animal.addComponent<engine::SkinnedMeshRenderer>().mesh = name;
        animal.setActive(false);
    }
    objEdit3.child(0).setActive(true);

    GameObject& control = scene.createObject("SelfieControl");
    auto& selfie = control.addComponent<faunix::selfiesControl>();
    selfie.objEdit = objEdit;
    selfie.objEdit2 = objEdit2;
    selfie.objEdit3 = objEdit3;
    selfie.cam = cam;
    selfie.minsize = 40;
    selfie.maxsize = 250;

    GameObject& canvas = screenCanvas(scene);
    // The fixed texts: title (ui 38), the hint (ui 40).
    GameObject& title = uiObject(canvas, "Title", {.5f, 1}, {.5f, 1}, {0, -60}, {900, 80});
    selfie.textEditObj.push_back(label(title, "", 44));
    selfie.textEditObj.push_back({});  // ui 39 is not shown here
    GameObject& hint = uiObject(canvas, "Hint", {.5f, 0}, {.5f, 0}, {0, 60}, {1100, 60});
    selfie.textEditObj.push_back(label(hint, "", 28));

    // The shutter's controls are hidden while the picture is taken.
    // The shutter component sits beside the selfie control: hiding shootCam must not stop its routine.
    GameObject& shootCam = uiObject(canvas, "ShootCam", {0, 0}, {1, 1});
    auto& shutter = control.addComponent<faunix::selfieScreenshot>();
    shutter.shootCam = shootCam;
    GameObject& shoot = uiObject(shootCam, "Shutter", {1, .5f}, {1, .5f}, {-120, 0}, {140, 140});
    shoot.addComponent<engine::Image>();
    shoot.addComponent<engine::Button>().addCall(shutter, "screenshootfcn");
    GameObject& next = uiObject(shootCam, "Next", {.5f, 0}, {.5f, 0}, {200, 160}, {100, 100});
    next.addComponent<engine::Image>();
    next.addComponent<engine::Button>().addCall(selfie, "nextAnimal", 0);
    showFace(next, iconFace("next"));
    GameObject& prev = uiObject(shootCam, "Prev", {.5f, 0}, {.5f, 0}, {-200, 160}, {100, 100});
    prev.addComponent<engine::Image>();
    prev.addComponent<engine::Button>().addCall(selfie, "nextAnimal", 1);
    showFace(prev, iconFace("previous"));
    GameObject& back = uiObject(shootCam, "Back", {0, 1}, {0, 1}, {100, -80}, {120, 100});
    back.addComponent<engine::Image>();
    back.addComponent<engine::Button>().addCall(selfie, "backToMainScene");

    // The controls' own words come from the language file too, through a changeLanguage on the
    // canvas: its label k shows ui 38 + k. The title and hint (38, 40) are the selfie control's.
    GameObject& choose = uiObject(shootCam, "Choose", {.5f, 0}, {.5f, 0}, {0, 160}, {300, 60});
    auto& labels = canvas.addComponent<faunix::changeLanguage>();
    labels.textEditObj = {{},
                          label(choose, "", 26),
                          {},
                          label(uiObject(shoot, "Text", {0, 0}, {1, 1}), "", 22),
                          {},
                          {},
                          label(uiObject(back, "Text", {0, 0}, {1, 1}), "", 24)};
}
