#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "localisation/TextUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/ui/Button.h"
#include "platform/world/Camera.h"
#include "shell/ArMenuFixture.h"

namespace faunix::testing {
namespace {

using SceneTransitionTest = ArMenuFixture;

// openScene opens its scene at the next frame, without a notice.
TEST_F(SceneTransitionTest, OpenSceneByLevel) {
    struct Case {
        int level;
        const char* scene;
    };
    for (const Case& c : std::vector<Case>{{2, "CardboardFeeding"}, {3, "animalquiz"}, {5, "selfiesMode"}}) {
        openArScene();
        menu->openScene(c.level);
        e.step();
        EXPECT_EQ(sceneName(), c.scene) << c.level;
    }
    // Levels between and outside the mapped ones must do nothing. Three frames are run, not one,
    // so that a change arriving late would be noticed too.
    for (int level : {0, 1, 4, 6, -2}) {
        openArScene();
        menu->openScene(level);
        e.runFrames(3);
        EXPECT_EQ(sceneName(), arSceneName) << level;
        EXPECT_FALSE(notice(7).activeSelf());
    }
}

// openSceneObj and openLockSceneObj show the loading notice and change 1.5 s later.
TEST_F(SceneTransitionTest, LoadingRoutineWaitsWithTheNotice) {
    struct Case {
        const char* action;
        std::string arg;
        const char* scene;
    };
    // The last case passes an argument that names no scene and still ends in Hollowmode, so the
    // lock action does not take its target from the argument.
    const std::vector<Case> cases{{"openSceneObj", "CardBoardPlusNewAnimalFeeding", "CardBoardPlusNewAnimalFeeding"},
                                  {"openSceneObj", "animalquiz", "animalquiz"},
                                  {"openLockSceneObj", "anything", "Hollowmode"}};
    for (const Case& c : cases) {
        openArScene();
        ASSERT_TRUE(engine::callAction(*menu, c.action, c.arg).ran);
        EXPECT_TRUE(notice(7).activeSelf());
        e.runFor(1.4);
        EXPECT_EQ(sceneName(), arSceneName) << c.action;
        e.runFor(0.2);
        EXPECT_EQ(sceneName(), c.scene) << c.action;
    }
}

// The notice goes away only because its scene is replaced. When the name is not in the catalogue
// nothing replaces the scene, so the notice is still up after 2 s, and the log names the scene.
TEST_F(SceneTransitionTest, UnknownSceneNameLeavesTheNoticeUp) {
    openArScene();
    menu->openSceneObj("NoSuchScene");
    e.runFor(2);
    EXPECT_EQ(sceneName(), arSceneName);
    EXPECT_TRUE(notice(7).activeSelf());
    EXPECT_TRUE(e.log().containsPart("NoSuchScene"));
}

void pressBack(engine::Engine& e) {
    e.input().keyDown(engine::KeyCode::Escape);
    e.step();
    // The key is released and another frame run, so that the next call is a new press and not a
    // key still held.
    e.input().keyUp(engine::KeyCode::Escape);
    e.step();
}

// The scenes the menu opens go back to build index 1 on the back key, and through their back
// button: 1.5 s after it is pressed, behind the loading panel, or at once from hollow mode.
TEST_F(SceneTransitionTest, OpenedScenesHaveAWayBack) {
    struct Case {
        const char* scene;
        const char* buttonLeadsTo;
        bool loadingPanel;
    };
    for (const Case& c : std::vector<Case>{{"CardboardFeeding", arSceneName, true},
                                           {"animalquiz", arSceneName, true},
                                           {"Hollowmode", "CardBoardPlusNewAnimalFeeding", false}}) {
        e.scenes().loadScene(c.scene);
        e.step();
        ASSERT_EQ(sceneName(), c.scene);
        pressBack(e);
        EXPECT_EQ(sceneName(), arSceneName) << c.scene;

        // The back key has just left the scene, so it is loaded again to try its button from the
        // same starting point.
        e.scenes().loadScene(c.scene);
        e.step();
        engine::GameObject* back = e.findObject("Canvas/BackButton");
        ASSERT_NE(back, nullptr);
        ASSERT_TRUE(back->getComponent<engine::Button>()->press());
        if (c.loadingPanel) {
            EXPECT_TRUE(e.findObject("Canvas/LoadingPanel")->activeSelf());
            e.runFor(1.4);
            EXPECT_EQ(sceneName(), c.scene);
            e.runFor(0.2);
        } else {
            e.step();
        }
        EXPECT_EQ(sceneName(), c.buttonLeadsTo) << c.scene;
    }
}

TEST_F(SceneTransitionTest, ASceneChangeStartsTheMenuAfresh) {
    openArScene();
    menu->rotateObj();
    // The reference is taken while the old menu lives, because the raw pointer could not tell
    // afterwards that the object is gone.
    const engine::Ref<ARMenu> first(*menu);
    menu->openScene(2);
    e.step();
    EXPECT_FALSE(first);
    EXPECT_FALSE(ARMenu::curr);
    openArScene();
    EXPECT_EQ(ARMenu::curr.get(), menu);
    EXPECT_FALSE(menu->rotate90);
}

// The menu's other screens show the camera's picture (cards are shown to it, or it is the
// selfie's background), and where the way back is the scene's back button, it says so in the
// language and is drawn over everything but its own loading panel.
TEST_F(SceneTransitionTest, OtherScreensShowTheCameraAndAWayBackOverEverything) {
    struct Case {
        const char* scene;
        bool backButton;
    };
    for (const Case& c : std::vector<Case>{{"CardboardFeeding", true}, {"animalquiz", true}, {"selfiesMode", false}}) {
        SCOPED_TRACE(c.scene);
        e.scenes().loadScene(c.scene);
        e.runFrames(2);
        ASSERT_EQ(sceneName(), c.scene);
        const engine::Camera* mainCamera = engine::Camera::main(e);
        ASSERT_NE(mainCamera, nullptr);
        EXPECT_TRUE(mainCamera->showCameraFeed);
        if (!c.backButton) continue;
        engine::GameObject& canvas = *e.findObject("Canvas");
        engine::GameObject& back = *e.findObject("Canvas/BackButton");
        EXPECT_EQ(back.siblingIndex() + 2, canvas.childCount());
        EXPECT_EQ(e.findObject("Canvas/LoadingPanel")->siblingIndex() + 1, canvas.childCount());
        const TextUI* words = e.findObject("Canvas/BackButton/Label")->getComponent<TextUI>();
        ASSERT_NE(words, nullptr);
        EXPECT_EQ(words->idx, 13);  // "Back"
    }
}

}  // namespace
}  // namespace faunix::testing
