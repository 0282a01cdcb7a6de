// Control3D: drags re-anchor on their first moved frame, pinches scale by a twentieth of the
// finger distance change, the scale is held within 0.5..2 every frame, and the A/D/W/S keys turn.

#include <gtest/gtest.h>

#include "TouchFixture.h"
#include "interaction/Control3D.h"

namespace faunix::testing {
namespace {

// Each test calls build() first, since the pointers below stay null until then. The scene owns the
// objects; the fixture only borrows them.
class Control3DTest : public TouchFixture {
protected:
    void build() {
        engine::Engine::BuildScope scope(e);
        holder = &e.activeScene().createObject("Holder");
        control = &holder->addComponent<Control3D>();
        model = &holder->createChild("Model");  // a shown model: the holder takes touch
    }
    engine::Transform& t() { return holder->transform(); }

    engine::GameObject* holder = nullptr;
    engine::GameObject* model = nullptr;
    Control3D* control = nullptr;
};

// At one degree per pixel, moving right lowers the yaw. The anchor becomes 720 on the first moved
// frame, so reaching 745 gives 25 pixels and a yaw of -25. The move of 20 pixels in y must not
// leak into the yaw.
TEST_F(Control3DTest, DragReanchorsOnItsFirstMovedFrameThenTurnsOneDegreePerPixel) {
    build();
    begin(0, 700, 300);
    frame();
    move(0, 720, 300);  // re-anchors: no turn
    frame();
    EXPECT_NEAR(yaw(t()), 0, 1e-3);
    EXPECT_FALSE(control->moveObj);
    move(0, 745, 320);
    frame();
    EXPECT_NEAR(yaw(t()), -25, 1e-3);
    EXPECT_FLOAT_EQ(control->jarakMove.x, 25);
    EXPECT_FLOAT_EQ(control->TouchBegin.x, 745);

    // Lifting the finger re-arms the anchor, so the next drag's first step is lost again.
    end(0, 745, 320);
    frame();
    EXPECT_TRUE(control->moveObj);
    begin(0, 900, 300);
    frame();
    // A touch that has begun but not moved must not reuse the 25 pixels left from the previous
    // drag.
    EXPECT_FLOAT_EQ(control->jarakMove.x, 0);
    move(0, 880, 300);
    frame();
    EXPECT_NEAR(yaw(t()), -25, 1e-3);
    // From the new anchor at 880 this is 10 pixels to the left, so the yaw rises by 10, from -25
    // to -15.
    move(0, 870, 300);
    frame();
    EXPECT_NEAR(yaw(t()), -15, 1e-3);
}

// The panel covers x below 540, so the whole drag from 100 to 200 stays on it. The flag moveObj
// must still be true at the end, which shows that the drag did not even use up its re-anchoring
// step.
TEST_F(Control3DTest, DragOverTheInterfaceDoesNotTurn) {
    addLeftPanel();
    build();
    begin(0, 100, 300);
    frame();
    // Several moves are needed: the first moved frame never turns, so a single move would pass
    // even if the panel were ignored.
    for (float x : {120.0f, 160.0f, 200.0f}) {
        move(0, x, 300);
        frame();
    }
    EXPECT_NEAR(yaw(t()), 0, 1e-3);
    EXPECT_TRUE(control->moveObj);
}

// The step is (old distance - new distance) / 20, and the scale changes by -0.1 times that step.
// The distance goes from 200 to 220 and then to 160, each time measured against the previous frame
// and not against the start of the pinch.
TEST_F(Control3DTest, PinchScalesByTheDistanceChange) {
    build();
    begin(0, 600, 300);
    begin(1, 800, 300);
    frame();
    EXPECT_FLOAT_EQ(control->centerPointZoom1, 200);
    move(1, 820, 300);  // 20 px apart more: zoomSpeed -1, scale +0.1
    frame();
    EXPECT_FLOAT_EQ(control->zoomSpeed, -1);
    EXPECT_NEAR(t().localScale().x, 1.1f, 1e-5);
    EXPECT_NEAR(t().localScale().y, 1.1f, 1e-5);
    move(0, 660, 300);  // 60 px closer: zoomSpeed 3, scale -0.3
    frame();
    EXPECT_FLOAT_EQ(control->zoomSpeed, 3);
    EXPECT_NEAR(t().localScale().x, 0.8f, 1e-5);
    EXPECT_FLOAT_EQ(control->centerPointZoom1, 160);
}

// Both children are inactive here, so neither the pinch nor the drag by the finger left from it
// may reach the holder.
TEST_F(Control3DTest, WithEveryModelPutAwayTouchAndKeysLeaveTheHolderAlone) {
    build();
    holder->createChild("Other").setActive(false);
    model->setActive(false);
    begin(0, 600, 300);
    begin(1, 800, 300);
    frame();
    move(1, 900, 300);
    frame();
    end(1, 900, 300);
    frame();
    // Two moves, because the first one would be spent on re-anchoring and could not reveal an
    // unwanted turn.
    move(0, 700, 300);
    frame();
    move(0, 760, 300);
    frame();
    end(0, 760, 300);
    frame();
    EXPECT_FLOAT_EQ(t().localScale().x, 1);
    EXPECT_NEAR(yaw(t()), 0, 1e-3);
    // A model shown again: the next pinch scales.
    model->setActive(true);
    // The result of exactly 1.1 also shows that the 100 pixels spread while the models were hidden
    // were not saved up.
    begin(0, 600, 300);
    begin(1, 800, 300);
    frame();
    move(1, 820, 300);
    frame();
    EXPECT_NEAR(t().localScale().x, 1.1f, 1e-5);
}

// The scale is set directly, without any touch, so the limits have to be applied by the frame
// itself: 3 becomes 2, 0.2 becomes 0.5, and 1.4 is already in range and stays.
TEST_F(Control3DTest, ScaleIsPulledIntoRangeEveryFrame) {
    build();
    frame();
    struct Case {
        float set;
        float expected;
    };
    for (const Case c : {Case{3, 2}, Case{0.2f, 0.5f}, Case{1.4f, 1.4f}}) {
        t().setLocalScale({c.set, c.set, c.set});
        frame();
        EXPECT_FLOAT_EQ(t().localScale().x, c.expected);
        EXPECT_FLOAT_EQ(t().localScale().z, c.expected);
    }
}

// Finger 0 stays down throughout. Its move clears moveObj, and lifting finger 1 must set it again,
// so the remaining finger re-anchors instead of turning the model by a jump.
TEST_F(Control3DTest, SecondFingerLiftedReArmsTheDrag) {
    build();
    begin(0, 600, 300);
    frame();
    move(0, 610, 300);
    frame();
    EXPECT_FALSE(control->moveObj);
    begin(1, 800, 300);
    frame();
    end(1, 800, 300);
    frame();
    EXPECT_TRUE(control->moveObj);
}

// A key counts as held from keyDown until keyUp, so every frame between them adds another ten
// degrees.
TEST_F(Control3DTest, HeldKeysTurnTenDegreesAFrameAndAddUp) {
    build();
    in().keyDown(engine::KeyCode::D);
    frame();
    EXPECT_NEAR(yaw(t()), -10, 1e-3);
    frame();
    EXPECT_NEAR(yaw(t()), -20, 1e-3);
    in().keyDown(engine::KeyCode::A);
    frame();  // D and A cancel out
    EXPECT_NEAR(yaw(t()), -20, 1e-3);
    in().keyUp(engine::KeyCode::D);
    in().keyUp(engine::KeyCode::A);
    frame();
    // The yaw is still -20 here. Clearing the angles lets the pitch be read from zero, without a
    // second axis mixed into the Euler angles.
    t().setLocalEulerAngles({0, 0, 0});
    in().keyDown(engine::KeyCode::W);
    frame();
    EXPECT_NEAR(pitch(t()), -10, 1e-3);
    in().keyUp(engine::KeyCode::W);
    in().keyDown(engine::KeyCode::S);
    // Two frames of S add 20 degrees to the -10 left by W, which gives 10.
    frame();
    frame();
    EXPECT_NEAR(pitch(t()), 10, 1e-3);
}

}  // namespace
}  // namespace faunix::testing
