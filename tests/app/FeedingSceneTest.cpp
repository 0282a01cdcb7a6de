// The feeding scenes as the app builds them: the bundled feeding scenario end to end, and the
// variant scene's cards, detectors and animals on the lean hub.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>

#include <unistd.h>

#include "app/App.h"
#include "app/LocalServices.h"
#include "app/Runner.h"
#include "app/scenes/FeedingScenes.h"
#include "app/scenes/MainSceneFixture.h"
#include "games/FeedingFixture.h"
#include "games/feeding/AnimalsAI.h"
#include "games/feeding/EnemyAI.h"
#include "interaction/AnimalControl.h"
#include "platform/ar/ImageTargetTracker.h"
#include "platform/core/Scene.h"
#include "platform/io/Prefs.h"
#include "platform/world/Collider.h"

namespace {

namespace fs = std::filesystem;

// Passing takes more than a zero status: the transcript must also name the LoadingFeeding scene
// and contain no "error:" text. The data folder carries the process id, so concurrent runs keep
// apart, and it is emptied beforehand so that the app finds nothing stored.
TEST(FeedingScenario, PlaysFromTheFirstStartWithoutAnError) {
    const fs::path data = fs::temp_directory_path() / ("faunix-feeding-scenario-" + std::to_string(::getpid()));
    fs::remove_all(data);
    std::ostringstream out, err;
    int status = -1;
    {
        // The inner block destroys the app before its data folder is removed below.
        faunix::AppOptions options;
        options.dataFolder = data;
        options.makerServices = faunix::makeLocalTools();
        faunix::App app(options);
        status =
            faunix::runScenarioFile(app, faunix::App::defaultAssetsFolder() / "scenarios" / "feeding.scn", out, err);
    }
    fs::remove_all(data);
    EXPECT_EQ(status, 0) << out.str() << err.str();
    EXPECT_NE(out.str().find("scene LoadingFeeding"), std::string::npos);
    EXPECT_EQ(out.str().find("error:"), std::string::npos) << out.str();
}

class FeedingArSceneTest : public MainSceneFixture {
protected:
    void SetUp() override {
        prepareFolders("feeding-ar");
        e.prefs().setString("Language", "english");
        // The builder has to be registered under the name before that name is loaded; the two
        // frames after the load come before any test looks up an object.
        e.scenes().add("CardBoardPlusNewAnimalFeeding", buildFeedingScene);
        e.scenes().loadScene("CardBoardPlusNewAnimalFeeding");
        e.runFrames(2);
    }
};

TEST_F(FeedingArSceneTest, EveryFeedingAnimalHasOneTouchControl) {
    // Two controls on one animal turn and scale it twice per finger movement, and the feeding
    // game switches only one of them off while the animal is busy.
    engine::GameObject& targets = object("ImageTargets");
    int animals = 0;
    for (std::size_t i = 0; i < targets.childCount(); ++i) {
        engine::GameObject& card = targets.child(i);
        // An animal is the first child of the card's first child; a card lacking either level has
        // nothing to count.
        if (card.childCount() == 0 || card.child(0).childCount() == 0) continue;
        engine::GameObject& animal = card.child(0).child(0);
        const std::size_t controls = animal.getComponents<faunix::AnimalControl>().size();
        // Anything in the animal's place may have no control or one, but one carrying AnimalsAI3
        // must have exactly one.
        EXPECT_LE(controls, 1u) << animal.path();
        if (animal.getComponent<faunix::AnimalsAI3>()) {
            ++animals;
            EXPECT_EQ(controls, 1u) << animal.path();
        }
    }
    // Keeps the test from passing on an empty or mostly skipped list: 21 feeding animals is the
    // least that will do.
    EXPECT_GT(animals, 20);
}

TEST_F(FeedingArSceneTest, TheChaserSteersAroundEveryObstacleOnItsWay) {
    engine::GameObject& chaser = object("Chase/Chaser");
    struct Box {
        std::string name;
        engine::Vector3 at, half;
    };
    std::vector<Box> boxes;
    for (int i = 0; i < 4; ++i) {
        engine::GameObject& rock = object("Chase/Obstacle" + std::to_string(i));
        // Obstacles are measured once, before the chase, as a centre and half extents. Chaser,
        // obstacles and goal all sit under Chase, so their local positions can be compared
        // directly.
        boxes.push_back(
            {rock.name(), rock.transform().localPosition(), rock.getComponent<engine::BoxCollider>()->size * 0.5f});
    }
    bool turned = false;
    float closest = 1e9f;
    // 900 steps, which is 15 seconds at 60 steps a second.
    for (int frame = 0; frame < 60 * 15; ++frame) {
        e.step();
        const engine::Vector3 p = chaser.transform().localPosition();
        // Latched with |= because the flag may drop again once the obstacle is passed.
        turned |= chaser.getComponent<faunix::EnemyAI>()->isThereAnyThing;
        // Keeps the nearest approach over the whole run, so the chaser need not end beside the
        // goal.
        closest = std::min(closest, engine::Vector3::distance(p, object("Chase/Goal").transform().localPosition()));
        // Inside means within the half extents on both x and z, height ignored: with half extents
        // of 2, offsets of 1.5 and 1 fail, while 1.5 and 2 lie on the edge and pass. The first hit
        // ends the test.
        for (const Box& b : boxes)
            ASSERT_FALSE(std::abs(p.x - b.at.x) < b.half.x && std::abs(p.z - b.at.z) < b.half.z)
                << "frame " << frame << ": the chaser at (" << p.x << ", " << p.z << ") is inside " << b.name;
    }
    EXPECT_TRUE(turned);     // it saw an obstacle ahead
    EXPECT_LT(closest, 20);  // and still got near its goal
}

class VariantFeedingSceneTest : public MainSceneFixture {
protected:
    void SetUp() override {
        prepareFolders("variant-feeding");
        e.prefs().setString("Language", "english");
        e.scenes().add("CardboardFeeding", buildCardboardFeedingScene);
        e.scenes().loadScene("CardboardFeeding");
        e.runFrames(2);
    }
    // Tells the tracker directly that a card was found or lost, so the test needs no camera
    // picture.
    void report(const std::string& card, bool found) { e.service<engine::ImageTargetTracker>().report(card, found); }
};

TEST_F(VariantFeedingSceneTest, ARabbitCardAndItsCarrotCard) {
    engine::GameObject& rabbit = object("ImageTargets/EduRabbit/Model/Rabbit");
    // Hidden before any report, so its showing later is the work of the found card.
    EXPECT_FALSE(rabbit.activeSelf());
    report("EduRabbit", true);
    report("EduCarrot", true);
    e.runFrames(1);
    EXPECT_TRUE(rabbit.activeSelf());
    EXPECT_EQ(faunix::MainDataAnimal::current->classAnimal, "mammal");
    // The two food tables are separate: the carrot card marks its food in MainDataModuleJapan and
    // must leave the entry in MainData unset.
    EXPECT_TRUE(faunix::MainDataModuleJapan::foodActive.get()[faunix::FeedingEnums::carrot]);
    EXPECT_FALSE(faunix::MainData::foodActive.get()[faunix::FeedingEnums::carrot]);

    e.runFor(2);
    auto& ai = *rabbit.getComponent<faunix::AnimalsAI>();
    EXPECT_TRUE(ai.detected);
    const float left = engine::Vector3::distance(
        rabbit.transform().position(), object("ImageTargets/EduCarrot/Model/EduCarrotFood").transform().position());
    // The limit is the animal's own distance setting, so the check follows that value if it is
    // tuned.
    EXPECT_LT(left, ai.distance);  // it walked up to the carrot and eats
    EXPECT_TRUE(ai.anim->getBool("eat"));
    EXPECT_EQ(errors(), "");
}

}  // namespace
