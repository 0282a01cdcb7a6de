// The feeding behaviour: which food each animal goes to, walking, eating, blocked ways, the
// frog's waiting states and the way home; and the forward sensor's flags.

#include "games/feeding/AnimalsAI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "games/FeedingFixture.h"
#include "games/feeding/raycastModule.h"
#include "interaction/AnimalControl.h"

namespace faunix::testing {
namespace {

using engine::Vector3;

// Nine food places 40 units in front of the row of animals, each at its own x.
std::vector<Vector3> spreadFoods() {
    std::vector<Vector3> places;
    places.reserve(FeedingEnums::foodCount);
    for (int slot = 0; slot < FeedingEnums::foodCount; ++slot)
        places.push_back({static_cast<float>(slot) * 50.f, 0, 40});
    return places;
}

bool near(Vector3 a, Vector3 b, float tolerance = 1e-3f) { return Vector3::distance(a, b) <= tolerance; }

float yaw(const AnimalRig& rig) { return rig.mover->transform().eulerAngles().y; }

class AnimalsAITest : public FeedingFixture {};

TEST_F(AnimalsAITest, EachAnimalGoesToItsFoodAndOnlyTheBeeGoesUndetected) {
    const std::vector<Vector3> foods = spreadFoods();
    mainRegistry(foods);
    std::vector<AnimalRig> rigs;
    rigs.reserve(FeedingEnums::animalCount);
    for (int type = 0; type < FeedingEnums::animalCount; ++type)
        rigs.push_back(animal(type, {static_cast<float>(type) * 30.f, 0, -200}, "A" + std::to_string(type)));
    e.step();
    MainData::foodActive.edit().fill(true);

    struct Expected {
        int type;
        int food;  // -1: no food
    };
    using F = FeedingEnums;
    const std::vector<Expected> table{
        {F::ant, F::leaf},        {F::bear, F::meat},     {F::cow, F::grass},     {F::dog, F::meat},
        {F::elephant, F::grass},  {F::frog, F::mosquito}, {F::giraffe, F::leaf},  {F::horse, F::grass},
        {F::iguana, F::leaf},     {F::jellyFish, -1},     {F::kangaroo, F::leaf}, {F::lion, F::meat},
        {F::monkey, F::banana},   {F::narwhal, -1},       {F::octopus, -1},       {F::pig, F::grass},
        {F::queenBee, F::flower}, {F::rabbit, F::carrot}, {F::snake, F::mouse},   {F::turtle, -1},
        {F::urial, F::grass},     {F::vulture, F::meat},  {F::whale, -1},         {F::xrayfish, -1},
        {F::yak, F::grass},       {F::zebra, F::grass},
    };
    ASSERT_EQ(table.size(), rigs.size());

    // Not detected: only the bee sets off; the others stay idle at home.
    e.step();
    for (const Expected& row : table) {
        SCOPED_TRACE(row.type);
        const AnimalRig& rig = rigs[static_cast<std::size_t>(row.type)];
        const bool goes = row.type == F::queenBee;
        EXPECT_EQ(near(rig.marker->transform().position(), foods[F::flower]), goes);
        EXPECT_EQ(rig.posture(false, true, false), goes);
    }

    // Detected: every animal with food walks to it; the six without food do nothing.
    for (AnimalRig& rig : rigs) rig.ai->detected = true;
    e.step();
    for (const Expected& row : table) {
        SCOPED_TRACE(row.type);
        const AnimalRig& rig = rigs[static_cast<std::size_t>(row.type)];
        if (row.food < 0) {
            EXPECT_TRUE(near(rig.marker->transform().localPosition(), {}));
            EXPECT_TRUE(rig.posture(true, false, false));
            EXPECT_TRUE(near(rig.mover->transform().localPosition(), {}));
            EXPECT_FALSE(FeedingAnimal::dietOf(row.type).has_value());
        } else {
            EXPECT_TRUE(near(rig.marker->transform().position(), foods[static_cast<std::size_t>(row.food)]));
            EXPECT_TRUE(rig.posture(false, true, false));
            EXPECT_GT(rig.mover->transform().localPosition().magnitude(), 0.f);
        }
    }
    EXPECT_FALSE(FeedingAnimal::dietOf(-1).has_value());
    EXPECT_FALSE(FeedingAnimal::dietOf(26).has_value());
    EXPECT_EQ(errors(), "");
}

TEST_F(AnimalsAITest, TheMonkeyTakesBananaBeforeBanana2AndHoldsWhileEatingIt) {
    const std::vector<Vector3> foods = spreadFoods();
    mainRegistry(foods);
    AnimalRig monkey = animal(FeedingEnums::monkey, {0, 0, -100});
    e.step();
    monkey.ai->detected = true;
    MainData::flag(FeedingEnums::banana) = true;
    MainData::flag(FeedingEnums::banana2) = true;
    e.step();
    EXPECT_TRUE(near(monkey.marker->transform().position(), foods[FeedingEnums::banana]));

    MainData::flag(FeedingEnums::banana) = false;
    e.step();
    EXPECT_TRUE(near(monkey.marker->transform().position(), foods[FeedingEnums::banana2]));

    // In "makan_pisang" it holds still, with the food or without it, and its posture stays.
    monkey.anim->play("makan_pisang");
    for (bool bananaShown : {true, false}) {
        SCOPED_TRACE(bananaShown);
        MainData::flag(FeedingEnums::banana2) = bananaShown;
        monkey.anim->setBool("walk", false);
        const Vector3 before = monkey.position();
        e.runFrames(3);
        EXPECT_TRUE(near(monkey.position(), before));
        EXPECT_TRUE(monkey.posture(false, false, false));
        EXPECT_TRUE(monkey.ai->detected);
    }
}

TEST_F(AnimalsAITest, FoodAtExactlyTheReachIsWalkedToAndNearerFoodIsEaten) {
    struct Case {
        float foodAt;
        bool walks;
    };
    // One scene per case: the reach is 5 and the food lies straight ahead of the model.
    for (const Case c : {Case{5.0f, true}, Case{4.99f, false}}) {
        SCOPED_TRACE(c.foodAt);
        std::vector<Vector3> foods(FeedingEnums::foodCount, Vector3{0, 0, 1000});
        foods[FeedingEnums::carrot] = {0, 0, -c.foodAt};
        mainRegistry(foods);
        AnimalRig rabbit = animal(FeedingEnums::rabbit);
        e.step();
        rabbit.ai->detected = true;
        MainData::flag(FeedingEnums::carrot) = true;
        e.step();
        EXPECT_EQ(rabbit.posture(false, true, false), c.walks);
        EXPECT_EQ(rabbit.posture(false, false, true), !c.walks);
        EXPECT_EQ(rabbit.position().z < 0, c.walks);
        for (engine::GameObject* root : e.roots()) root->destroy();
        e.step();
    }
}

TEST_F(AnimalsAITest, ABlockedAnimalTurnsByTheSideOfItsFoodAndStepsBack) {
    struct Case {
        float foodX;
        float turn;  // degrees; 0: it stays and logs
    };
    for (const Case c : {Case{-3, -2}, Case{3, 2}, Case{0, 0}}) {
        SCOPED_TRACE(c.foodX);
        std::vector<Vector3> foods(FeedingEnums::foodCount, Vector3{0, 0, 1000});
        foods[FeedingEnums::meat] = {c.foodX, 0, -20};
        mainRegistry(foods);
        AnimalRig lion = animal(FeedingEnums::lion);
        lion.ai->speed = 0;  // so that only the blocked step moves it
        lion.ai->rotationSpeed = 0;
        block("Blocker", {0, 0, -3}, "animal");  // in front of the model, inside the sensor's reach
        e.step();
        lion.ai->detected = true;
        MainData::flag(FeedingEnums::meat) = true;
        e.step();  // walking from now on; the sensor sees the blocker at the next frame
        ASSERT_TRUE(near(lion.position(), {}));
        e.step();
        EXPECT_TRUE(lion.sensor->frontEnemy);
        EXPECT_NEAR(engine::mathf::deltaAngle(0, yaw(lion)), c.turn, 1e-3);
        if (c.turn == 0) {
            EXPECT_TRUE(near(lion.position(), {}));
            EXPECT_TRUE(logged("Object is directly ahead"));
        } else {
            // 0.1 along its own backward axis, after the turn.
            const Vector3 back = lion.mover->transform().forward() * -0.1f;
            EXPECT_TRUE(near(lion.position(), back, 1e-4f));
        }
        for (engine::GameObject* root : e.roots()) root->destroy();
        e.step();
        e.log().clear();
    }
}

TEST_F(AnimalsAITest, TheSensorSetsItsFlagsByPostureAndTag) {
    struct Case {
        const char* posture;
        const char* tag;  // nullptr: nothing in front
        bool foodBefore, enemyBefore;
        bool foodAfter, enemyAfter;
    };
    const std::vector<Case> cases{
        {"eat", nullptr, true, true, false, true},   {"eat", "food", false, false, true, false},
        {"eat", "animal", true, false, true, false}, {"eat", "animal", false, false, false, false},
        {"walk", nullptr, true, true, true, false},  {"walk", "animal", false, false, false, true},
        {"walk", "food", false, true, false, true},  {"walk", "food", false, false, false, false},
        {"idle", nullptr, true, true, true, true},   {"idle", "food", false, false, false, false},
    };
    mainRegistry(std::vector<Vector3>(FeedingEnums::foodCount, Vector3{0, 0, 1000}));
    AnimalRig whale = animal(FeedingEnums::whale);  // no food: the behaviour leaves the posture alone
    e.step();
    EXPECT_FLOAT_EQ(whale.sensor->deploymentHeight, 7.f);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.posture) + " " + (c.tag ? c.tag : "none"));
        engine::GameObject* thing = c.tag ? &block("Thing", {0, 0, -6.5f}, c.tag) : nullptr;
        for (const char* p : {"idle", "walk", "eat"}) whale.anim->setBool(p, std::string(p) == c.posture);
        whale.sensor->frontFood = c.foodBefore;
        whale.sensor->frontEnemy = c.enemyBefore;
        e.step();
        EXPECT_EQ(whale.sensor->frontFood, c.foodAfter);
        EXPECT_EQ(whale.sensor->frontEnemy, c.enemyAfter);
        if (thing) thing->destroy();
        e.step();
    }
}

TEST_F(AnimalsAITest, TheFrogTravelsOnlyOutsideItsWaitingStates) {
    std::vector<Vector3> foods(FeedingEnums::foodCount, Vector3{0, 0, 1000});
    foods[FeedingEnums::mosquito] = {0, 0, 30};
    mainRegistry(foods);
    AnimalRig frog = animal(FeedingEnums::frog);
    e.step();
    frog.ai->detected = true;
    MainData::flag(FeedingEnums::mosquito) = true;
    for (const char* state : {"ground", "diam", "diam1", "makan", "hop"}) {
        SCOPED_TRACE(state);
        frog.anim->play(state);
        const Vector3 before = frog.position();
        const float turnedBefore = yaw(frog);
        e.step();
        const bool waits = std::string(state) != "hop";
        EXPECT_EQ(near(frog.position(), before), waits);
        EXPECT_EQ(std::fabs(engine::mathf::deltaAngle(turnedBefore, yaw(frog))) < 1e-3f, waits);
        EXPECT_TRUE(frog.posture(false, true, false));
    }
}

TEST_F(AnimalsAITest, TheWayHomeClearsTheMarkOnlyBeyondOneUnitAndEndsIdle) {
    mainRegistry(std::vector<Vector3>(FeedingEnums::foodCount, Vector3{0, 0, 1000}));
    AnimalRig cow = animal(FeedingEnums::cow);
    e.step();
    cow.mover->transform().setLocalPosition({0, 0, 4});
    cow.ai->detected = true;
    e.step();  // no grass in view: homeward
    EXPECT_FALSE(cow.ai->detected);
    EXPECT_TRUE(cow.posture(false, true, false));
    EXPECT_FALSE(cow.mover->getComponent<AnimalControl>()->enabled());  // off for the marked frame
    e.step();
    EXPECT_TRUE(cow.mover->getComponent<AnimalControl>()->enabled());

    e.runFor(2);
    const float rest = cow.position().magnitude();
    EXPECT_LE(rest, 1.0f);
    EXPECT_GT(rest, 0.9f);  // it stops as soon as it is within a unit
    EXPECT_TRUE(cow.posture(true, false, false));

    // Marked near home, the mark stays; touch manipulation is off and the home point held at 1.
    cow.ai->detected = true;
    cow.home->transform().setLocalScale({2, 2, 2});
    e.step();
    EXPECT_TRUE(cow.ai->detected);
    EXPECT_FALSE(cow.mover->getComponent<AnimalControl>()->enabled());
    EXPECT_EQ(cow.home->transform().localScale(), (Vector3{1, 1, 1}));
}

TEST_F(AnimalsAITest, OnTheWayHomeEachSetTurnsAwayFromItsOwnPoint) {
    registry<MainDataModuleJapan>("main_edu", std::vector<Vector3>(FeedingEnums::foodCount, Vector3{0, 0, 1000}));
    mainRegistry(std::vector<Vector3>(FeedingEnums::foodCount, Vector3{0, 0, 1000}));
    AnimalRig variant = animal<AnimalsAI, raycastModule>(FeedingEnums::pig, {0, 0, 0}, "Variant");
    AnimalRig main = animal<AnimalsAI3, raycastObj>(FeedingEnums::pig, {100, 0, 0}, "Main");
    e.step();
    for (AnimalRig* rig : {&variant, &main}) {
        rig->ai->rotationSpeed = 1000;  // one frame turns it all the way
        rig->mover->transform().setLocalPosition({3, 0, 0});
        rig->marker->transform().setLocalPosition({3, 0, 10});  // where the food last was
    }
    e.step();
    // The variant set turns away from its home point, the main set away from the marker.
    EXPECT_TRUE(near(variant.mover->transform().forward(), {1, 0, 0}));
    EXPECT_TRUE(near(main.mover->transform().forward(), {0, 0, -1}));
    EXPECT_LT(variant.mover->transform().localPosition().x, 3.f);
    EXPECT_LT(main.mover->transform().localPosition().x, 3.f);
}

}  // namespace
}  // namespace faunix::testing
