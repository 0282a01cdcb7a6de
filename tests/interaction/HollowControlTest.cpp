// Hollow mode's model handling: the pinch's step (the screen width over 20, whole pixels) and its
// exact bounds, and one finger left from a pinch turning the model without a jump.

#include "interaction/HollowControl.h"

#include <gtest/gtest.h>

#include "TouchFixture.h"

namespace faunix::testing {
namespace {

using engine::Vector3;

class HollowControlTest : public TouchFixture {
protected:
    void build(int screenWidth) {
        e.application().screenWidth = screenWidth;
        engine::Engine::BuildScope scope(e);
        holder = &e.activeScene().createObject("Holder");
        model = &holder->createChild("Model");
        control = &model->addComponent<HollowControl>();
    }
    float scale() const { return holder->transform().localScale().x; }

    engine::GameObject* holder = nullptr;
    engine::GameObject* model = nullptr;
    HollowControl* control = nullptr;
};

TEST_F(HollowControlTest, APinchStepsByTheScreenWidthOverTwentyInWholePixels) {
    struct Case {
        int width;
        float spread;  // pixels the fingers move apart
        float scale;
    };
    // 1080 / 20 = 54; 1079 / 20 = 53 (not 53.95); a screen under 20 pixels steps by 1 per pixel
    // instead of dividing by zero.
    const Case cases[] = {{1080, 27, 1.5f}, {1079, 53, 2.0f}, {1079, -21.2f, 0.6f}, {10, 0.5f, 1.5f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.width);
        build(k.width);
        begin(0, 400, 5);
        begin(1, 600, 5);
        frame();
        move(0, 400 - k.spread / 2, 5);
        move(1, 600 + k.spread / 2, 5);
        frame();
        EXPECT_NEAR(scale(), k.scale, 1e-5f);
        end(0, 400 - k.spread / 2, 5);
        end(1, 600 + k.spread / 2, 5);
        frame();
        holder->destroy();
        frame();
    }
}

TEST_F(HollowControlTest, APinchStopsAtExactlyHalfAndDoubleSize) {
    build(1000);  // 50 pixels a step
    begin(0, 400, 300);
    begin(1, 600, 300);
    frame();
    struct Step {
        float left, right;
        float scale;
    };
    // Wider by 60 (1 + 1.2 = 2.2, held at 2), then together (far below 0.5, held there), then apart
    // again by 50 from there.
    for (const Step& s : {Step{370, 630, 2}, Step{495, 505, 0.5f}, Step{470, 530, 1.5f}}) {
        move(0, s.left, 300);
        move(1, s.right, 300);
        frame();
        EXPECT_EQ(holder->transform().localScale(), (Vector3{s.scale, s.scale, s.scale}));
    }
    EXPECT_TRUE(control->doubleTouch);
    EXPECT_FLOAT_EQ(model->transform().localEulerAngles().y, 0);  // a pinch does not turn
}

TEST_F(HollowControlTest, TheFingerLeftFromAPinchTurnsTheModelFromWhereItIs) {
    build(1000);
    begin(0, 400, 300);  // a drag starts at 400 ...
    frame();
    begin(1, 600, 300);  // ... and becomes a pinch
    frame();
    move(0, 350, 300);
    move(1, 650, 300);
    frame();
    end(1, 650, 300);
    frame();
    EXPECT_FALSE(control->doubleTouch);
    EXPECT_NEAR(yaw(model->transform()), 0, 1e-3);

    // The finger that stays starts a new drag at 350: it turns by its own movement only, one
    // degree a pixel (-9, then +4), not from where the first drag began.
    frame();
    move(0, 359, 300);
    frame();
    EXPECT_NEAR(yaw(model->transform()), -9, 1e-3);
    move(0, 355, 300);
    frame();
    EXPECT_NEAR(yaw(model->transform()), -5, 1e-3);
    end(0, 355, 300);
    frame();
    EXPECT_FALSE(control->singleTouch);
}

}  // namespace
}  // namespace faunix::testing
