// The product showcase: pinchzoomrotate's carousel, drag, pinch, keys and store links, and
// ActionAnim's animation cycling on taps of the shown model.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TouchFixture.h"
#include "catalogue/ProductStore.h"
#include "interaction/ActionAnim.h"
#include "interaction/pinchzoomrotate.h"
#include "platform/core/Log.h"
#include "platform/core/Texture.h"
#include "platform/ui/Image.h"
#include "platform/world/Animator.h"
#include "platform/world/Camera.h"
#include "platform/world/Collider.h"

namespace faunix::testing {
namespace {

// The texture's name serves as the sprite's identity: title() and button() read it back to tell
// which product is displayed.
std::shared_ptr<engine::Sprite> sprite(const std::string& name) {
    return engine::Sprite::create(std::make_shared<engine::Texture>(2, 2, name));
}

// The showcase and the holder are separate root objects, so a test that builds more than once has
// to destroy both of them itself. The pointers are valid only after build() and are replaced by
// the next call.
class ShowcaseTest : public TouchFixture {
protected:
    // Three products; the tap hint is offered for products 0 and 2.
    void build() {
        engine::Engine::BuildScope scope(e);
        engine::Scene& scene = e.activeScene();
        engine::GameObject& screen = scene.createObject("Showcase");
        showcase = &screen.addComponent<pinchzoomrotate>();
        holder = &scene.createObject("Holder");
        // Both fields refer to the same holder, so the object that receives the models is also the
        // one that gestures and keys turn and scale.
        showcase->ParentObject = *holder;
        showcase->objEdit = *holder;
        showcase->UITap = scene.createObject("TapHint");
        showcase->btnLink = scene.createObject("StoreButton").addComponent<engine::Image>();
        showcase->titleHeader = scene.createObject("Title").addComponent<engine::Image>();
        // Prefab, button and title are pushed in step, so one index selects the matching three.
        // The prefab's builder is empty because only the name of the created model matters to
        // these tests.
        for (int p = 0; p < 3; ++p) {
            const std::string name = "Product" + std::to_string(p);
            showcase->ObjectCreate.push_back(engine::Prefab{name, [](engine::GameObject&) {}});
            showcase->buttonImage.push_back(sprite("button" + std::to_string(p)));
            showcase->titleImage.push_back(sprite("title" + std::to_string(p)));
        }
        showcase->istapavailables = {true, false, true};
    }

    // Frames until the model swap has been flushed; the holder's one model.
    std::string shownModel() {
        frame();
        // EXPECT is used because ASSERT cannot be used in a function that returns a value. The
        // check for an empty holder below then keeps child(0) from being reached without a child.
        EXPECT_EQ(holder->childCount(), 1u);
        return holder->childCount() ? holder->child(0).name() : "none";
    }
    std::string title() const { return showcase->titleHeader->sprite->name(); }
    std::string button() const { return showcase->btnLink->sprite->name(); }

    pinchzoomrotate* showcase = nullptr;
    engine::GameObject* holder = nullptr;
};

// The model itself is turned by 180 degrees, not the holder, so the angle is read from the
// holder's child.
TEST_F(ShowcaseTest, StartsOnProductZeroFacingTheViewer) {
    build();
    frame();
    EXPECT_EQ(shownModel(), "Product0(Clone)");
    EXPECT_EQ(title(), "title0");
    EXPECT_EQ(button(), "button0");
    EXPECT_TRUE(showcase->UITap->activeSelf());
    const engine::Transform& model = holder->child(0).transform();
    EXPECT_NEAR(signedAngle(model.localEulerAngles().y), 180, 1e-3);
    EXPECT_FLOAT_EQ(model.localScale().x, 1);
}

// With three products, going back from 0 gives 2 and going on from 2 gives 0. The hint follows
// istapavailables, which is false for product 1, so it has to disappear there.
TEST_F(ShowcaseTest, CarouselWrapsAtBothEndsAndFollowsEachProductsHint) {
    build();
    frame();
    showcase->PrevObject();
    EXPECT_EQ(showcase->posObject, 2);
    EXPECT_EQ(shownModel(), "Product2(Clone)");
    EXPECT_EQ(title(), "title2");
    EXPECT_EQ(button(), "button2");
    showcase->NextObject();
    EXPECT_EQ(showcase->posObject, 0);
    EXPECT_EQ(shownModel(), "Product0(Clone)");
    showcase->NextObject();
    EXPECT_EQ(shownModel(), "Product1(Clone)");
    EXPECT_FALSE(showcase->UITap->activeSelf());
}

// No frame runs between the two calls, so the models of products 0 and 1 both have to be gone by
// the next flush. The child count checked in shownModel() would expose one left behind.
TEST_F(ShowcaseTest, TwoSwapsInOneFrameLeaveOneModel) {
    build();
    frame();
    showcase->NextObject();
    showcase->NextObject();
    EXPECT_EQ(shownModel(), "Product2(Clone)");
}

// The scene is built afresh for each axis, so every turn starts from zero. The two other angles
// must stay at zero, which shows that the drag works on the chosen axis alone.
TEST_F(ShowcaseTest, DragTurnsAboutTheChosenAxisByHalfADegreePerPixel) {
    for (int axis : {0, 1, 2}) {
        SCOPED_TRACE(axis);
        build();
        showcase->axis = axis;
        frame();
        begin(0, 500, 300);
        frame();
        EXPECT_TRUE(showcase->singleTouch);
        move(0, 520, 300);  // jarakMove = (500 - 520) * -0.5 = 10: a turn of -10
        frame();
        EXPECT_FLOAT_EQ(showcase->jarakMove, 10);
        const engine::Transform& t = holder->transform();
        EXPECT_NEAR(pitch(t), axis == 0 ? -10 : 0, 1e-3);
        EXPECT_NEAR(yaw(t), axis == 1 ? -10 : 0, 1e-3);
        EXPECT_NEAR(roll(t), axis == 2 ? -10 : 0, 1e-3);
        end(0, 520, 300);
        frame();
        EXPECT_FALSE(showcase->singleTouch);
        // Without removing this screen, the old showcase would still be in the scene and receive
        // the touches meant for the next one. The frame after the two calls lets the destruction
        // take effect before build() runs again.
        e.activeScene().findRoot("Showcase")->destroy();
        holder->destroy();
        frame();
    }
}

// The change in scale is five times the finger movement divided by the screen width: 54 * 5 / 1080
// = 0.25. Spreading by another 100 pixels would give about 1.71, and closing by 300 from the held
// 1.5 would give about 0.11, so both bounds are reached.
TEST_F(ShowcaseTest, PinchScalesByFiveScreenWidthsAndStaysWithinTheBounds) {
    build();
    showcase->minsize = 0.6f;
    showcase->maxsize = 1.5f;
    frame();
    begin(0, 400, 300);
    begin(1, 600, 300);
    frame();
    move(1, 654, 300);  // spread by 54 of 1080: +0.25
    frame();
    EXPECT_NEAR(holder->transform().localScale().x, 1.25f, 1e-5);
    move(1, 754, 300);  // +0.46 -> held at 1.5
    frame();
    EXPECT_FLOAT_EQ(holder->transform().localScale().y, 1.5f);
    move(1, 454, 300);  // -1.39 -> held at 0.6
    frame();
    EXPECT_FLOAT_EQ(holder->transform().localScale().z, 0.6f);
}

// T adds five degrees a frame while held and R takes five away: two frames of T give 10, then one
// frame of R gives 5.
TEST_F(ShowcaseTest, RAndTKeysRollFiveDegrees) {
    build();
    frame();
    in().keyDown(engine::KeyCode::T);
    frame();
    frame();
    EXPECT_NEAR(roll(holder->transform()), 10, 1e-3);
    in().keyUp(engine::KeyCode::T);
    in().keyDown(engine::KeyCode::R);
    frame();
    EXPECT_NEAR(roll(holder->transform()), 5, 1e-3);
}

TEST_F(ShowcaseTest, OpenLinkOpensTheShownProductsStorePageForThePlatform) {
    struct Case {
        engine::Platform platform;
        std::string prefix;
    };
    build();
    frame();
    // Moving on to product 1 proves that the link follows the carousel and is not fixed to the
    // first product.
    showcase->NextObject();
    const ProductStore& store = e.service<ProductStore>();
    for (const Case& c : {Case{engine::Platform::Android, "market://details?id="},
                          Case{engine::Platform::IPhonePlayer, "itms-apps://itunes.apple.com/app/id"},
                          Case{engine::Platform::Other, "https://play.google.com/store/apps/details?id="}}) {
        // The platform changes between calls on the same showcase, so the address has to be chosen
        // at each call and not once at the start.
        e.application().platform = c.platform;
        showcase->OpenLink();
        ASSERT_FALSE(e.application().openedURLs().empty());
        const std::string& url = e.application().openedURLs().back();
        // rfind with position 0 can match only at the very beginning, so this is a test for the
        // prefix.
        EXPECT_EQ(url.rfind(c.prefix, 0), 0u) << url;
        // The iPhone page is identified by the app id, the other two by the Android package name.
        EXPECT_NE(url.find(c.platform == engine::Platform::IPhonePlayer ? store.products[1].iosAppId
                                                                        : store.products[1].androidPackage),
                  std::string::npos)
            << url;
    }
    // Product numbers outside the list, above or below, must open nothing, so the number of opened
    // addresses stays the same.
    const auto opened = e.application().openedURLs().size();
    showcase->openUrlProduct(5);
    showcase->openUrlProduct(-1);
    EXPECT_EQ(e.application().openedURLs().size(), opened);
}

// ActionAnim on the shown model, with one animator state per "anim" value entered by "action".
class ActionAnimTest : public ShowcaseTest {
protected:
    // The parameter sets only AnimationLength; the controller has the states act0 to act2 in any
    // case. This lets a test ask for zero animations and still see which state a tap enters.
    void buildModel(int animations) {
        build();
        engine::Engine::BuildScope scope(e);
        engine::GameObject& camera = e.activeScene().createObject("Camera");
        camera.setTag("MainCamera");
        camera.addComponent<engine::Camera>();
        engine::GameObject& model = e.activeScene().createObject("Model");
        // The model stands five units in front of the camera, which is left at its default place,
        // so a tap at the middle of the screen meets its collider.
        model.transform().setLocalPosition({0, 0, 5});
        model.addComponent<engine::BoxCollider>();
        engine::AnimatorController controller;
        controller.addInteger("anim").addTrigger("action").addState("idle");
        for (int k = 0; k < 3; ++k) {
            controller.addState("act" + std::to_string(k));
            // Starting from any state, the transition needs both the trigger and the matching
            // number. Setting "anim" alone therefore changes nothing until "action" fires.
            auto& to = controller.addAnyStateTransition("act" + std::to_string(k));
            to.whenTrigger("action").whenEquals("anim", k);
            // Allows an action state to be entered again while it is already the current one.
            to.canTransitionToSelf = true;
        }
        animator = &model.addComponent<engine::Animator>();
        animator->controller = controller;
        action = &model.addComponent<ActionAnim>();
        action->anim = *animator;
        action->AnimationLength = animations;
    }
    // A tap on the middle of the screen, where the model is.
    void tapModel() {
        // (540, 360) is half of the fixture's 1080 by 720 screen. Press and release each get their
        // own frame, so they are handled as two separate events.
        begin(0, 540, 360);
        frame();
        end(0, 540, 360);
        frame();
    }

    engine::Animator* animator = nullptr;
    ActionAnim* action = nullptr;
};

// The position starts at 0 and is advanced before the trigger fires, so the first tap plays
// animation 1. With three animations the count after 2 returns to 0.
TEST_F(ActionAnimTest, TapsCycleThroughTheAnimationsAndHideTheHint) {
    buildModel(3);
    frame();
    // buildModel() never sets this field, so the component has to find the showcase by itself.
    EXPECT_EQ(action->pinchzoom.get(), showcase);
    EXPECT_TRUE(showcase->UITap->activeSelf());
    for (int expected : {1, 2, 0, 1}) {
        tapModel();
        EXPECT_EQ(action->posAnim, expected);
        EXPECT_EQ(animator->getInteger("anim"), expected);
        EXPECT_TRUE(animator->currentState().isName("act" + std::to_string(expected)));
    }
    EXPECT_FALSE(showcase->UITap->activeSelf());
    EXPECT_TRUE(e.log().contains("2"));
}

// With a length of zero there is nothing to cycle through, so the position must stay at 0 and the
// trigger must still fire.
TEST_F(ActionAnimTest, WithoutAnimationsEveryTapFiresActionWithAnimZero) {
    buildModel(0);
    frame();
    tapModel();
    EXPECT_TRUE(animator->currentState().isName("act0"));
    // Going back to idle makes the second check meaningful: without it the animator would still be
    // in act0 from the first tap.
    animator->play("idle");
    tapModel();
    EXPECT_EQ(action->posAnim, 0);
    EXPECT_TRUE(animator->currentState().isName("act0"));
}

}  // namespace
}  // namespace faunix::testing
