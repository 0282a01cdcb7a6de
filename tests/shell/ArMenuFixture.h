#pragma once
// A small AR scene for the menu's tests: the catalogue hub (left disabled, so it does not load
// descriptions; its awake still makes it current), ARMenu with its eight screen panels (the tools
// bar with its two markers) and ten notices, two card holders ("Card" and "CardFeeding", each with
// one animal child), and the stereo rig on the camera. Scene changes go through a catalogue of the
// same build order as the app's: 0 "Startup", 1 this scene, then the scenes the menu opens.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/scenes/CaptureScenes.h"
#include "app/scenes/FeedingScenes.h"
#include "app/scenes/NavigationScenes.h"
#include "catalogue/MainDataAnimal.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/RawImage.h"
#include "platform/world/Camera.h"
#include "shell/ARMenu.h"
#include "shell/ARVRCamera.h"
#include "tracking/MainScript.h"

namespace faunix::testing {

inline constexpr const char* arSceneName = "CardBoardPlusNewAnimal";

class ArMenuFixture : public ::testing::Test {
protected:
    void SetUp() override {
        e.scenes().add("Startup", [](engine::Scene&) {});
        e.scenes().add(arSceneName, [this](engine::Scene& scene) { buildArScene(scene); });
        e.scenes().add(cardboardFeedingSceneName, buildCardboardFeedingScene);
        e.scenes().add(quizSceneName, buildQuizScene);
        e.scenes().add(selfieSceneName, buildSelfieScene);
        e.scenes().add(hollowSceneName, buildHollowScene);
        e.scenes().add("CardBoardPlusNewAnimalFeeding", [](engine::Scene&) {});
    }

    // Opens the AR scene and runs its first frame (awake and start done).
    void openArScene() {
        e.scenes().loadScene(arSceneName);
        e.step();
    }

    void buildArScene(engine::Scene& scene) {
        data = &scene.createObject("Data").addComponent<MainDataAnimal>();
        data->setEnabled(false);

        engine::GameObject& control = scene.createObject("Menu");
        menu = &control.addComponent<ARMenu>();
        menu->MD = *data;
        engine::GameObject& canvas = scene.createObject("Canvas");
        for (int slot = 0; slot < 8; ++slot) {
            engine::GameObject& panel = canvas.createChild("Panel" + std::to_string(slot));
            panel.setActive(slot != 1 && slot != 3 && slot != 5);
            menu->panelAR.push_back(panel);
        }
        engine::GameObject& bar = *menu->panelAR[4];
        bar.createChild("Tools1Button");
        bar.createChild("Tools1Marker").setActive(false);
        bar.createChild("Tools2Marker").setActive(false);
        for (int slot = 0; slot < 10; ++slot) {
            engine::GameObject& notice = canvas.createChild("Notice" + std::to_string(slot));
            notice.setActive(false);
            menu->panelNotif.push_back(notice);
        }
        for (const char* name : {"Card", "CardFeeding"}) {
            engine::GameObject& holder = scene.createObject(name);
            holder.createChild("Animal").transform().setLocalEulerAngles({0, 30, 0});
            menu->animalobject.push_back(holder);
        }

        engine::GameObject& cameraObject = scene.createObject("ARCamera");
        camera = &cameraObject.addComponent<engine::Camera>();
        rig = &cameraObject.addComponent<ARVRCamera>();
        rig->_camera = *camera;
        engine::GameObject& view = canvas.createChild("StereoscopicView");
        rig->_stereoscopicView = view;
        rig->_renderTexture = std::make_shared<engine::RenderTexture>();
        rig->_leftEye = view.createChild("LeftEye").addComponent<engine::RawImage>();
        rig->_rightEye = view.createChild("RightEye").addComponent<engine::RawImage>();
        menu->arvrCamera = *rig;
    }

    engine::GameObject& panel(std::size_t slot) const { return *menu->panelAR.at(slot); }
    engine::GameObject& notice(std::size_t slot) const { return *menu->panelNotif.at(slot); }
    engine::GameObject& marker(std::size_t which) const { return panel(4).child(which); }
    engine::Transform& animal(std::size_t holder) const { return menu->animalobject.at(holder)->child(0).transform(); }
    const std::string& sceneName() { return e.activeScene().name(); }

    engine::Engine e;
    MainDataAnimal* data = nullptr;
    ARMenu* menu = nullptr;
    engine::Camera* camera = nullptr;
    ARVRCamera* rig = nullptr;
};

}  // namespace faunix::testing
