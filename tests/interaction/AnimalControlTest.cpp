// AnimalControl: a sideways drag turns the model's parent, a pinch scales it, clamped to 0.5..2
// only while the pointer is off the interface.

#include <gtest/gtest.h>

#include "TouchFixture.h"
#include "interaction/AnimalControl.h"
#include "interaction/Control3D.h"

namespace faunix::testing {
namespace {

class AnimalControlTest : public TouchFixture {
protected:
    void build() {
        engine::Engine::BuildScope scope(e);
        holder = &e.activeScene().createObject("Holder");
        holder->transform().setLocalScale({1.7f, 1.7f, 1.7f});
        engine::GameObject& model = holder->createChild("Dog");
        control = &model.addComponent<AnimalControl>();
    }
    float scale() const { return holder->transform().localScale().x; }

    // Two fingers down (one frame each), then finger 1 moves from (x1, y) to (x1 + dx, y).
    void pinch(float x0, float x1, float dx, float y = 360) {
        begin(0, x0, y);
        begin(1, x1, y);
        frame();
        move(1, x1 + dx, y);
        frame();
    }

    engine::GameObject* holder = nullptr;
    AnimalControl* control = nullptr;
};

TEST_F(AnimalControlTest, EnablingResetsTheParentScale) {
    build();
    frame();
    EXPECT_FLOAT_EQ(scale(), 1);
    holder->transform().setLocalScale({1.3f, 1.3f, 1.3f});
    control->setEnabled(false);
    control->setEnabled(true);
    EXPECT_FLOAT_EQ(scale(), 1);
}

TEST_F(AnimalControlTest, SidewaysDragTurnsTheParentByRateDegreesPerPixel) {
    struct Case {
        float dx;
        float rate;
        float degrees;
    };
    for (const Case c : {Case{-20, 0.5f, 10}, Case{20, 0.5f, -10}, Case{30, 1.0f, -30}}) {
        SCOPED_TRACE(c.dx);
        build();
        control->rotationRate = c.rate;
        begin(0, 800, 300);
        frame();
        move(0, 800 + c.dx, 310);  // the vertical part of the drag does not turn
        frame();
        EXPECT_NEAR(yaw(holder->transform()), c.degrees, 1e-3);
        EXPECT_NEAR(pitch(holder->transform()), 0, 1e-3);
        end(0, 800 + c.dx, 310);
        frame();
        holder->destroy();
        frame();
    }
}

TEST_F(AnimalControlTest, PinchScalesByOneFiftyFourthPerPixelOnA1080PixelScreen) {
    build();
    pinch(700, 900, 27);  // spread by 27 px: 27 / (1080 / 20) = 0.5
    EXPECT_NEAR(scale(), 1.5f, 1e-4);
    move(1, 927 - 54, 360);  // closer by 54 px: -1
    frame();
    EXPECT_NEAR(scale(), 0.5f, 1e-4);
    EXPECT_NEAR(holder->transform().localScale().z, 0.5f, 1e-4);
}

TEST_F(AnimalControlTest, ScaleIsClampedOffTheInterface) {
    build();
    pinch(700, 900, 100);  // +1.85 -> 2.85
    EXPECT_FLOAT_EQ(scale(), 2);
    move(1, 1000 - 200, 360);  // -3.7 -> clamped up
    frame();
    EXPECT_FLOAT_EQ(scale(), 0.5f);
}

TEST_F(AnimalControlTest, PinchOverTheInterfaceScalesButIsNotClamped) {
    addLeftPanel();
    build();
    pinch(200, 700, 108);  // finger 0 on the panel: +2 -> 3, not clamped
    EXPECT_NEAR(scale(), 3, 1e-4);
    move(1, 808 - 270, 360);  // -5 -> -2, still not clamped
    frame();
    EXPECT_NEAR(scale(), -2, 1e-4);
    // Once the first finger leaves the panel the clamp comes back.
    move(0, 600, 360);
    frame();
    EXPECT_FLOAT_EQ(scale(), 0.5f);
}

TEST_F(AnimalControlTest, DragOverTheInterfaceDoesNotTurn) {
    addLeftPanel();
    build();
    begin(0, 200, 300);
    frame();
    move(0, 240, 300);
    frame();
    EXPECT_NEAR(yaw(holder->transform()), 0, 1e-3);
    EXPECT_TRUE(AnimalControl::IsPointerOverUIObject(e));
    EXPECT_TRUE(Control3D::IsPointerOverUIObject(e));
}

TEST_F(AnimalControlTest, PointerTestIsFalseWithoutAnyInterface) {
    build();
    begin(0, 200, 300);
    frame();
    EXPECT_FALSE(AnimalControl::IsPointerOverUIObject(e));
}

}  // namespace
}  // namespace faunix::testing
