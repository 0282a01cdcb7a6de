/*
 * Runs a backExit component through simulated frames and checks when Escape opens the prompt, when
 * a later press asks the application to quit, and how a tap closes the prompt again. The fixture
 * builds a scene whose prompt object starts inactive, and its helpers turn a press or a tap into a
 * frame of contact followed by a frame of release. The tests then read the component's flag and
 * counter, the prompt's active state, the quit request and the log.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/ui/Gui.h"
#include "shell/backExit.h"

namespace faunix {
namespace {

class BackExitTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::BuildScope build(e);
        engine::GameObject& object = e.activeScene().createObject("BackExit");
        prompt = &e.activeScene().createObject("ExitPrompt");
        prompt->setActive(false);
        exit = &object.addComponent<backExit>();
        exit->textureExit = *prompt;
    }

    // The release gets a frame of its own, so the next call is a new press and not a held key.
    void pressBack() {
        e.input().keyDown(engine::KeyCode::Escape);
        e.step();
        e.input().keyUp(engine::KeyCode::Escape);
        e.step();
    }
    void tap(engine::Vector2 at) {
        e.input().touchBegin(0, at);
        e.step();
        e.input().touchEnd(0, at);
        e.step();
    }

    engine::Engine e;
    engine::GameObject* prompt = nullptr;
    backExit* exit = nullptr;
};

TEST_F(BackExitTest, SecondBackQuitsOnlyAfterTheSecond) {
    e.step();
    pressBack();
    EXPECT_TRUE(prompt->activeSelf());
    EXPECT_TRUE(exit->openExitMenu);

    e.runFor(0.4);
    pressBack();  // about half a second after opening: nothing
    EXPECT_FALSE(e.application().quitRequested());
    EXPECT_TRUE(exit->openExitMenu);
    EXPECT_FALSE(e.log().contains("quit"));

    e.runFor(0.6);
    pressBack();
    EXPECT_TRUE(e.application().quitRequested());
    EXPECT_TRUE(e.log().contains("quit"));
}

TEST_F(BackExitTest, TimerStopsCountingAtASecond) {
    e.step();
    pressBack();
    e.runFor(3);
    // Three seconds pass but the count may exceed the limit by less than 0.02, so it has to stop
    // growing once it is over.
    EXPECT_GT(exit->countExit, backExit::quitAfter);
    EXPECT_LT(exit->countExit, backExit::quitAfter + 0.02f);
}

TEST_F(BackExitTest, FramesAddingUpToExactlyASecondStillAllowTheQuit) {
    // A quarter is exact in binary floating point, so four frames sum to exactly 1 without
    // rounding. A count that stopped at 1 while the quit asked for more than 1 would never let the
    // second press through.
    e.setFrameTime(0.25);
    e.step();
    pressBack();
    e.runFor(2);
    pressBack();
    EXPECT_TRUE(e.application().quitRequested());
}

TEST_F(BackExitTest, TapAnywhereClosesThePromptAndTheNextBackStartsOver) {
    e.step();
    for (engine::Vector2 at : {engine::Vector2{960, 540}, engine::Vector2{0, 0}, engine::Vector2{1919, 1079}}) {
        pressBack();
        ASSERT_TRUE(exit->openExitMenu);
        e.runFor(1.5);
        tap(at);
        EXPECT_FALSE(exit->openExitMenu) << at.x << "," << at.y;
        EXPECT_FALSE(prompt->activeSelf());
    }
    // Opened again: the timer starts from 0, so a quick second press does not quit.
    pressBack();
    EXPECT_LT(exit->countExit, 0.1f);
    pressBack();
    EXPECT_FALSE(e.application().quitRequested());
}

TEST_F(BackExitTest, ClosedPromptDrawsNoButton) {
    e.step();
    EXPECT_TRUE(e.service<engine::Gui>().draws().empty());
    pressBack();
    ASSERT_EQ(e.service<engine::Gui>().draws().size(), 1u);
    const engine::GuiDraw& draw = e.service<engine::Gui>().draws()[0];
    EXPECT_EQ(draw.kind, engine::GuiDraw::Kind::Button);
    // The button reaches a tenth past a 1920 by 1080 screen on each side: 1920 / 10 = 192 and 1920
    // + 2 * 192 = 2304, and likewise 108 and 1296 from 1080.
    EXPECT_FLOAT_EQ(draw.rect.x, -192);
    EXPECT_FLOAT_EQ(draw.rect.y, -108);
    EXPECT_FLOAT_EQ(draw.rect.width, 2304);
    EXPECT_FLOAT_EQ(draw.rect.height, 1296);
}

}  // namespace
}  // namespace faunix
