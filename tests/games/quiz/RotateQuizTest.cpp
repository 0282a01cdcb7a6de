// Turning and scaling an object of the quiz by touch and by the R key.

#include <gtest/gtest.h>

#include "games/quiz/rotateQuiz.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Transform.h"

namespace faunix {
namespace {

class RotateQuiz : public ::testing::Test {
protected:
    // One fixed step per frame; a 1920 x 1080 screen: the touch area is x 108..1812, y 0..896.4.
    engine::Engine e{engine::EngineSettings{.frameTime = 0.02, .fixedDeltaTime = 0.02f}};
    rotateQuiz* turner = nullptr;

    void SetUp() override {
        {
            engine::Engine::BuildScope build(e);
            turner = &e.activeScene().createObject("Model").addComponent<rotateQuiz>();
        }
        e.step();
    }
    engine::Transform& t() { return turner->transform(); }
    float yaw() { return t().localEulerAngles().y; }
};

TEST_F(RotateQuiz, TheTouchAreaLeavesSideMarginsAndTheBottomStrip) {
    const engine::Rect area = turner->area();
    EXPECT_FLOAT_EQ(area.x, 108);
    EXPECT_FLOAT_EQ(area.y, 0);
    EXPECT_FLOAT_EQ(area.width, 1920 - 216);
    EXPECT_FLOAT_EQ(area.height, 0.83f * 1080);
}

TEST_F(RotateQuiz, OneFingerTurnsADegreePerPixelAgainstItsMovement) {
    engine::Input& in = e.input();
    in.touchBegin(0, {900, 500});
    e.step();
    in.touchMove(0, {870, 500});  // 30 px to the left: +30 degrees
    e.step();
    EXPECT_NEAR(yaw(), 30, 0.01);
    EXPECT_FLOAT_EQ(turner->jarakMove, -30);
    in.touchEnd(0, {870, 500});
    e.runFrames(2);

    // Outside the area (the bottom strip) nothing turns.
    in.touchBegin(0, {900, 1000});
    e.step();
    in.touchMove(0, {800, 1000});
    e.step();
    EXPECT_NEAR(yaw(), 30, 0.01);
}

TEST_F(RotateQuiz, TwoFingersPinchTheScaleWithinItsBounds) {
    engine::Input& in = e.input();
    in.touchBegin(0, {700, 400});
    in.touchBegin(1, {1200, 400});
    e.step();
    in.touchMove(0, {646, 400});  // 108 px further apart: 0.1 screen heights bigger
    in.touchMove(1, {1254, 400});
    e.step();
    EXPECT_NEAR(t().localScale().x, 1.1f, 1e-4f);
    EXPECT_NEAR(t().localScale().z, 1.1f, 1e-4f);

    // Fingers put down `from` apart and moved to `to` apart, `times` times over.
    struct Case {
        float from, to;
        int times;
        float scale;
    };
    // Far together: below 0.3 snaps to 0.3; far apart: above 2 snaps to 2.
    for (const Case& c : {Case{1600, 100, 1, 0.3f}, Case{100, 1600, 2, 2.f}}) {
        for (int i = 0; i < c.times; ++i) {
            in.touchEnd(0, {0, 0});
            in.touchEnd(1, {0, 0});
            e.runFrames(2);
            in.touchBegin(0, {960 - c.from / 2, 400});
            in.touchBegin(1, {960 + c.from / 2, 400});
            e.step();
            in.touchMove(0, {960 - c.to / 2, 400});
            in.touchMove(1, {960 + c.to / 2, 400});
            e.step();
        }
        EXPECT_EQ(t().localScale(), (engine::Vector3{c.scale, c.scale, c.scale})) << c.from << " to " << c.to;
    }
}

TEST_F(RotateQuiz, HoldingRTurnsTenDegreesAStep) {
    e.input().keyDown(engine::KeyCode::R);
    e.runFrames(3);
    EXPECT_NEAR(yaw(), 330, 0.01);
}

}  // namespace
}  // namespace faunix
