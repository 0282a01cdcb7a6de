// Ray casts against box and sphere colliders, trigger contacts and taps on colliders.

#include "platform/world/Physics.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Actions.h"
#include "platform/core/Engine.h"
#include "platform/world/Camera.h"
#include "platform/world/Collider.h"

namespace engine {
namespace {

// Notes the callbacks of its object in the order they arrive, with the name of the other side, so
// that tests can compare order and number at once.
class Recorder : public Component {
    ENGINE_COMPONENT(Recorder)
public:
    std::vector<std::string> events;
    void onTriggerEnter(Collider& other) override { events.push_back("enter " + other.name()); }
    void onTriggerExit(Collider& other) override { events.push_back("exit " + other.name()); }
    void onMouseDown() override { events.push_back("mouse down"); }
};
ENGINE_NO_ACTIONS(Recorder)

using Events = std::vector<std::string>;

void expectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Three colliders stand in a row on the z axis: the near box spans 4.5 to 5.5, the far box 8 to 12
// and the ball 19 to 21. A cast from the origin along +z therefore meets them in that order, and
// switching one off exposes the next.
class PhysicsRaycastTest : public ::testing::Test {
protected:
    Engine e;
    GameObject* nearBox = nullptr;
    GameObject* farBox = nullptr;
    GameObject* ball = nullptr;

    void SetUp() override {
        Engine::BuildScope build(e);
        nearBox = &e.activeScene().createObject("Near");
        nearBox->transform().setPosition({0, 0, 5});
        nearBox->addComponent<BoxCollider>();
        farBox = &e.activeScene().createObject("Far");
        farBox->transform().setPosition({0, 0, 10});
        farBox->transform().setLocalScale({1, 1, 4});  // near face at z = 8
        farBox->addComponent<BoxCollider>();
        ball = &e.activeScene().createObject("Ball");
        ball->transform().setPosition({0, 0, 20});
        ball->transform().setLocalScale({2, 2, 2});  // radius 1
        ball->addComponent<SphereCollider>();
    }

    Physics& physics() { return e.service<Physics>(); }
};

TEST_F(PhysicsRaycastTest, NearestHitWithinLengthSkippingDisabledAndInactiveColliders) {
    auto hit = physics().raycast({0, 0, 0}, {0, 0, 2}, 100);  // direction need not be unit length
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->gameObject(), nearBox);
    // A distance in world units: 5 - 0.5 = 4.5 to the near face, although the direction has length
    // 2.
    EXPECT_NEAR(hit->distance, 4.5f, 1e-4f);
    expectNear(hit->point, {0, 0, 4.5f});
    expectNear(hit->normal, {0, 0, -1});

    EXPECT_FALSE(physics().raycast({0, 0, 0}, {0, 0, 1}, 4.4f));
    // The length limit is inclusive: the face lies exactly at 4.5.
    EXPECT_TRUE(physics().raycast({0, 0, 0}, {0, 0, 1}, 4.5f));
    EXPECT_FALSE(physics().raycast({0, 0, 0}, {0, 0, -1}, 100));  // everything is behind
    EXPECT_FALSE(physics().raycast({0, 0, 0}, {0, 0, 0}, 100));

    nearBox->getComponent<BoxCollider>()->setEnabled(false);
    hit = physics().raycast({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->gameObject(), farBox);
    EXPECT_NEAR(hit->distance, 8.f, 1e-4f);  // the scale stretched the box

    farBox->setActive(false);
    hit = physics().raycast({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->gameObject(), ball);
    // The default radius of 0.5 doubled by the scale gives 1, so the front lies at 20 - 1 = 19.
    EXPECT_NEAR(hit->distance, 19.f, 1e-4f);
    expectNear(hit->normal, {0, 0, -1});
    EXPECT_FALSE(physics().raycast({0, 0, 0}, {0, 0, 1}, 18.9f));

    ball->destroy();
    // A frame runs between destroy and the cast, whereas the two switch-offs above count at once,
    // without one.
    e.step();
    EXPECT_FALSE(physics().raycast({0, 0, 0}, {0, 0, 1}, 100));
    farBox->setActive(true);
    EXPECT_TRUE(physics().raycast({0, 0, 0}, {0, 0, 1}, 100));
}

TEST_F(PhysicsRaycastTest, ShapesFollowEveryChangeOfTheirTransformsAndSettings) {
    // Cast once so every shape has its world values, then change what they come from.
    ASSERT_TRUE(physics().raycast({0, 0, 0}, {0, 0, 1}, 100));
    // The cases build on each other: a change stays in force for those after it, so their order
    // matters and a new one in the middle can shift the distances below it.
    struct Case {
        const char* change;
        std::function<void()> apply;
        GameObject* expected;
        float distance;
    };
    GameObject* holder = nullptr;
    {
        Engine::BuildScope build(e);
        holder = &e.activeScene().createObject("Holder");
    }
    const std::vector<Case> cases{
        {"position",
         [&] {
             nearBox->transform().setPosition({0, 0, 3});
         },
         nearBox, 2.5f},
        {"own size",
         [&] {
             // The half depth is now 1.5, so the near face is at 3 - 1.5 = 1.5; the centre set in
             // the next case adds 1.
             nearBox->getComponent<BoxCollider>()->size = {1, 1, 3};
         },
         nearBox, 1.5f},
        {"own centre",
         [&] {
             nearBox->getComponent<BoxCollider>()->center = {0, 0, 1};
         },
         nearBox, 2.5f},
        {"parent moved",
         [&] {
             nearBox->setParent(holder);
             // The box centre is now at 2 + 3 + 1 = 6 (holder, own position, collider centre), and
             // 6 - 1.5 = 4.5.
             holder->transform().setPosition({0, 0, 2});
         },
         nearBox, 4.5f},
        {"parent turned away",
         [&] {
             // The quarter turn swings the box centre, 4 in front of the holder, out to 4 beside
             // it. Its long side now runs along x and spans 2.5 to 5.5 away from the ray, which
             // goes on to the far box.
             holder->transform().rotate({0, 90, 0});
         },
         farBox, 8.f},
        {"sphere radius",
         [&] {
             farBox->setActive(false);
             // Radius 1 times the scale of 2 makes 2, so 20 - 2 = 18. The near box is still turned
             // away and the far box is off, which leaves the ball.
             ball->getComponent<SphereCollider>()->radius = 1;
         },
         ball, 18.f},
        {"sphere's scale",
         [&] {
             ball->transform().setLocalScale({4, 4, 4});
         },
         ball, 16.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply();
        const auto hit = physics().raycast({0, 0, 0}, {0, 0, 1}, 100);
        ASSERT_TRUE(hit);
        EXPECT_EQ(&hit->gameObject(), c.expected);
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
        // raycastAll must agree with raycast on the nearest collider, so neither may work from
        // outdated shapes.
        const auto all = physics().raycastAll({0, 0, 0}, {0, 0, 1}, 100);
        ASSERT_FALSE(all.empty());
        EXPECT_EQ(all.front().collider, hit->collider);
    }
}

TEST_F(PhysicsRaycastTest, RotatedBoxesOffsetRaysLayersTriggersAndRaysFromInside) {
    // A box turned 45 degrees about y presents an edge: it is hit sqrt(0.5) before its centre.
    nearBox->transform().setEulerAngles({0, 45, 0});
    auto hit = physics().raycast({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 5.f - std::sqrt(0.5f), 1e-4f);

    // A ray beside the near box passes it by and meets the sphere only.
    hit = physics().raycast({0, 0.9f, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->gameObject(), ball);
    // 0.9 is above both boxes, which reach up to 0.5, and inside the ball's radius of 1. The ray
    // enters the ball sqrt(1 - 0.9 * 0.9), about 0.436, before its centre, so at about 19.564.
    EXPECT_NEAR(hit->distance, 20.f - std::sqrt(1 - 0.81f), 1e-3f);

    // From inside the near box: that box is not hit, the next one is.
    hit = physics().raycast({0, 0, 5}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->gameObject(), farBox);

    nearBox->setLayer(3);
    // 1 << 3 is the bit of layer 3, and inverting the mask lets the other layers through.
    hit = physics().raycast({0, 0, 0}, {0, 0, 1}, 100, ~(1 << 3));
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->gameObject(), farBox);

    nearBox->getComponent<BoxCollider>()->isTrigger = true;
    physics().queriesHitTriggers = false;
    EXPECT_EQ(&physics().raycast({0, 0, 0}, {0, 0, 1}, 100)->gameObject(), farBox);
    physics().queriesHitTriggers = true;
    EXPECT_EQ(&physics().raycast({0, 0, 0}, {0, 0, 1}, 100)->gameObject(), nearBox);

    const auto all = physics().raycastAll({0, 0, 0}, {0, 0, 1}, 100);
    // The list runs from near to far and includes the trigger, since queriesHitTriggers is still
    // on.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(&all[0].gameObject(), nearBox);
    EXPECT_EQ(&all[1].gameObject(), farBox);
    EXPECT_EQ(&all[2].gameObject(), ball);
}

class PhysicsTriggerTest : public ::testing::Test {
protected:
    Engine e{EngineSettings{.frameTime = 0.02}};  // one fixed step per frame
    GameObject* area = nullptr;
    GameObject* card = nullptr;
    Recorder* areaEvents = nullptr;
    Recorder* cardEvents = nullptr;

    void SetUp() override {
        {
            Engine::BuildScope build(e);
            area = &e.activeScene().createObject("Area");
            // The box reaches 2 from the origin on each axis. The card's sphere has radius 0.5, so
            // along x the two overlap up to a centre distance of 2.5.
            area->addComponent<BoxCollider>().size = {4, 4, 4};
            area->getComponent<BoxCollider>()->isTrigger = true;
            areaEvents = &area->addComponent<Recorder>();
            card = &e.activeScene().createObject("Card");
            card->transform().setPosition({10, 0, 0});
            card->addComponent<SphereCollider>();
            cardEvents = &card->addComponent<Recorder>();
        }
        e.step();
    }

    // Contacts are worked out in the step, so the events of a move are complete when this returns.
    void moveCardTo(Vector3 p) {
        card->transform().setPosition(p);
        e.step();
    }
};

TEST_F(PhysicsTriggerTest, EnterAndExitReachBothObjectsOnceEach) {
    EXPECT_EQ(areaEvents->events, Events{});
    // The edge is at 2.4 - 0.5 = 1.9, inside the box's 2; at 2.6 below it is at 2.1, outside.
    moveCardTo({2.4f, 0, 0});  // the sphere's edge reaches into the box
    EXPECT_EQ(areaEvents->events, Events{"enter Card"});
    EXPECT_EQ(cardEvents->events, Events{"enter Area"});
    moveCardTo({0, 0, 0});  // still inside: nothing new
    moveCardTo({2.6f, 0, 0});
    EXPECT_EQ(areaEvents->events, (Events{"enter Card", "exit Card"}));
    EXPECT_EQ(cardEvents->events, (Events{"enter Area", "exit Area"}));
}

TEST_F(PhysicsTriggerTest, DisablingDeactivatingOrDestroyingEndsTheContactAtOnce) {
    moveCardTo({0, 0, 0});
    areaEvents->events.clear();
    cardEvents->events.clear();

    // The exit comes from within setEnabled, with no frame in between; the new enter is looked for
    // after a step.
    card->getComponent<SphereCollider>()->setEnabled(false);
    EXPECT_EQ(areaEvents->events, Events{"exit Card"});
    EXPECT_EQ(cardEvents->events, Events{"exit Area"});  // its other components are still on
    card->getComponent<SphereCollider>()->setEnabled(true);
    e.step();
    EXPECT_EQ(areaEvents->events, (Events{"exit Card", "enter Card"}));

    areaEvents->events.clear();
    cardEvents->events.clear();
    card->setActive(false);
    EXPECT_EQ(areaEvents->events, Events{"exit Card"});
    EXPECT_EQ(cardEvents->events, Events{});  // an inactive object hears nothing
    card->setActive(true);
    // Brings the pair back into contact, so that destroying the card has one to end.
    e.step();

    areaEvents->events.clear();
    card->destroy();
    e.step();
    EXPECT_EQ(areaEvents->events, Events{"exit Card"});
    EXPECT_TRUE(e.service<Physics>().contactsOf(*area->getComponent<BoxCollider>()).empty());
}

TEST_F(PhysicsTriggerTest, SolidCollidersTouchingRaiseNothing) {
    area->getComponent<BoxCollider>()->isTrigger = false;
    moveCardTo({0, 0, 0});
    EXPECT_EQ(areaEvents->events, Events{});
    EXPECT_EQ(cardEvents->events, Events{});
}

TEST_F(PhysicsTriggerTest, AHandlerThatSwitchesItsColliderOffEndsThePairCleanly) {
    // Switches the collider off in the middle of the delivery of the enter, so the exit arises
    // while the pair is still being told.
    class Shy : public Component {
    public:
        void onTriggerEnter(Collider&) override { getComponent<SphereCollider>()->setEnabled(false); }
    };
    class ShyArea : public Component {
    public:
        void onTriggerEnter(Collider&) override { getComponent<BoxCollider>()->setEnabled(false); }
    };
    // The card's side hears its enter first, then its own exit, and so does the area.
    card->addComponent<Shy>();
    moveCardTo({0, 0, 0});
    // The area is told first, as the second half shows, so both have their enter before the card's
    // handler ends the contact.
    EXPECT_EQ(areaEvents->events, (Events{"enter Card", "exit Card"}));
    EXPECT_EQ(cardEvents->events, (Events{"enter Area", "exit Area"}));

    // The area's side switches off before the card has heard of the contact: the card hears
    // neither an enter nor an exit.
    card->getComponent<Shy>()->setEnabled(false);
    // Shy is off, so that ShyArea alone acts below. The card's collider goes back on and the card
    // moves away before the lists are cleared, so the last move makes a fresh contact.
    card->getComponent<SphereCollider>()->setEnabled(true);
    moveCardTo({10, 0, 0});
    areaEvents->events.clear();
    cardEvents->events.clear();
    area->addComponent<ShyArea>();
    moveCardTo({0, 0, 0});
    EXPECT_EQ(areaEvents->events, (Events{"enter Card", "exit Card"}));
    // An exit with no enter before it would upset a handler that pairs the two, so the card gets
    // neither.
    EXPECT_EQ(cardEvents->events, Events{});
}

TEST(PhysicsTap, MouseDownOnAColliderSeenByTheMainCameraReachesItsObject) {
    Engine e;
    e.application().screenWidth = 800;
    e.application().screenHeight = 600;
    GameObject* model = nullptr;
    {
        Engine::BuildScope build(e);
        GameObject& cam = e.activeScene().createObject("Camera");
        cam.setTag("MainCamera");
        cam.addComponent<Camera>();
        model = &e.activeScene().createObject("Model");
        model->transform().setPosition({0, 0, 5});
        model->addComponent<BoxCollider>();
        model->addComponent<Recorder>();
    }
    e.step();
    e.input().mouseDown(0, {100, 100});  // well off the model
    e.step();
    // The button is released before the second press, so that the later mouseDown counts as a new
    // one.
    e.input().mouseUp(0, {100, 100});
    e.step();
    EXPECT_EQ(model->getComponent<Recorder>()->events, Events{});
    // The middle of the 800 by 600 screen looks straight along z to the model at z = 5.
    e.input().mouseDown(0, {400, 300});
    e.step();
    EXPECT_EQ(model->getComponent<Recorder>()->events, Events{"mouse down"});
    e.step();  // held: no second press
    EXPECT_EQ(model->getComponent<Recorder>()->events.size(), 1u);
}

}  // namespace
}  // namespace engine
