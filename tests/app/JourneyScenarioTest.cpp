// Journeys through the app on a card video (five cards lying under a still camera, or the feeding
// game's three pairs): the AR scene, another screen and back, three times in a row. The camera and
// the recogniser run on across the scenes: each time the AR scene comes back, its cards are found
// again and an animal is drawn on its card (the journeys check its pixels).

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "app/App.h"
#include "app/LocalServices.h"
#include "app/Runner.h"
#include "app/RunnerDrawing.h"
#include "cards/CardVideo.h"
#include "tools/CameraVideos.h"

namespace {

namespace fs = std::filesystem;

fs::path cardVideo(const std::string& name) {
    std::string error;
    const auto made = faunix::cards::ensureVideo(name, fs::path(FAUNIX_BINARY_DIR) / "camera-videos",
                                                 testing_videos::streamingAssets(), &error);
    if (!made) throw std::runtime_error(error);
    return *made;
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

struct Journey {
    const char* file;
    const char* screen;  // the scene the journey visits ("" when it stays in the AR scene)
    const char* video;
    std::vector<const char*> arCards;      // found on the first entry and after each return
    std::vector<const char*> screenCards;  // found on each of the three visits
};

class JourneyScenario : public ::testing::TestWithParam<Journey> {};

TEST_P(JourneyScenario, TheCardsAreFoundAgainEachTimeTheArSceneComesBack) {
    const Journey journey = GetParam();
    faunix::testing::TempFolder data("journey");
    faunix::AppOptions options;
    options.dataFolder = data.path;
    options.cameraFile = cardVideo(journey.video);
    options.makerServices = faunix::makeLocalTools();
    // Every other picture of the video: the recogniser is the run's cost, and cards are still
    // found within a few frames.
    options.frameTime = 1.0 / 15;
    options.render = true;
    options.screenWidth = 640;
    options.screenHeight = 360;
    std::ostringstream out, err;
    int status = -1;
    {
        faunix::App app(options);
        std::string error;
        ASSERT_TRUE(faunix::startDrawing(app.engine(), error)) << error;
        status = faunix::runScenarioFile(
            app, faunix::App::defaultAssetsFolder() / "scenarios" / "journeys" / journey.file, out, err);
    }
    const std::string transcript = out.str();
    ASSERT_EQ(status, 0) << transcript << err.str();
    // Found by the recogniser on the first entry and after each of the three returns, wherever the
    // journey went, and in the visited screen on each visit.
    for (const char* card : journey.arCards)
        EXPECT_GE(count(transcript, std::string("  ") + card + " found corners=("), 4u) << card << '\n' << transcript;
    for (const char* card : journey.screenCards)
        EXPECT_GE(count(transcript, std::string("  ") + card + " found corners=("), 3u) << card << '\n' << transcript;
    if (*journey.screen) {
        EXPECT_EQ(count(transcript, std::string("scene ") + journey.screen), 3u) << transcript;
    }
    EXPECT_EQ(count(transcript, "scene CardBoardPlusNewAnimal"), *journey.screen ? 4u : 1u) << transcript;
}

const auto journeyName = [](const auto& testInfo) { return fs::path(testInfo.param.file).stem().string(); };

INSTANTIATE_TEST_SUITE_P(Journeys, JourneyScenario,
                         ::testing::Values(Journey{"quiz.scn", "animalquiz", "table", {"Lion", "EduMonkey"}, {}},
                                           Journey{"selfie.scn", "selfiesMode", "table", {"Lion", "EduMonkey"}, {}},
                                           Journey{"library.scn", "", "table", {"Lion", "EduMonkey"}, {}}),
                         journeyName);
// Apart from the others (its own entry and time limit in ctest): it plays a video of its own, six
// cards a frame for the recogniser, and the first run draws the video.
INSTANTIATE_TEST_SUITE_P(FeedingJourney, JourneyScenario,
                         ::testing::Values(Journey{"feeding.scn",
                                                   "CardboardFeeding",
                                                   "feeding",
                                                   {"EduMonkey", "EduRabbit", "EduCow"},
                                                   {"EduBanana", "EduCarrot", "EduGrass"}}),
                         journeyName);

}  // namespace
