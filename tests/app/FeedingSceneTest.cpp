// The feeding scenes as the app builds them: the bundled feeding scenario end to end, and the
// variant scene's cards, detectors and animals on the lean hub.

#include <gtest/gtest.h>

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
#include "platform/ar/ImageTargetTracker.h"
#include "platform/core/Scene.h"
#include "platform/io/Prefs.h"

namespace {

namespace fs = std::filesystem;

TEST(FeedingScenario, PlaysFromTheFirstStartWithoutAnError) {
    const fs::path data = fs::temp_directory_path() / ("faunix-feeding-scenario-" + std::to_string(::getpid()));
    fs::remove_all(data);
    std::ostringstream out, err;
    int status = -1;
    {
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

class VariantFeedingSceneTest : public MainSceneFixture {
protected:
    void SetUp() override {
        prepareFolders("variant-feeding");
        e.prefs().setString("Language", "english");
        e.scenes().add("CardboardFeeding", buildCardboardFeedingScene);
        e.scenes().loadScene("CardboardFeeding");
        e.runFrames(2);
    }
    void report(const std::string& card, bool found) { e.service<engine::ImageTargetTracker>().report(card, found); }
};

TEST_F(VariantFeedingSceneTest, ARabbitCardAndItsCarrotCard) {
    engine::GameObject& rabbit = object("ImageTargets/EduRabbit/Model/Rabbit");
    EXPECT_FALSE(rabbit.activeSelf());
    report("EduRabbit", true);
    report("EduCarrot", true);
    e.runFrames(1);
    EXPECT_TRUE(rabbit.activeSelf());
    EXPECT_EQ(faunix::MainDataAnimal::current->classAnimal, "mammal");
    EXPECT_TRUE(faunix::MainDataModuleJapan::foodActive.get()[faunix::FeedingEnums::carrot]);
    EXPECT_FALSE(faunix::MainData::foodActive.get()[faunix::FeedingEnums::carrot]);

    e.runFor(2);
    auto& ai = *rabbit.getComponent<faunix::AnimalsAI>();
    EXPECT_TRUE(ai.detected);
    const float left = engine::Vector3::distance(
        rabbit.transform().position(), object("ImageTargets/EduCarrot/Model/EduCarrotFood").transform().position());
    EXPECT_LT(left, ai.distance);  // it walked up to the carrot and eats
    EXPECT_TRUE(ai.anim->getBool("eat"));
    EXPECT_EQ(errors(), "");
}

}  // namespace
