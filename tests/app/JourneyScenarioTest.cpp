// Journeys through the app on the card video "table" (five cards lying under a still camera): the
// AR scene, another screen and back, three times in a row. The camera and the recogniser run on
// across the scenes: each time the AR scene comes back, its cards are found again and the lion is
// drawn on its card.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "TempFolder.h"
#include "app/App.h"
#include "app/LocalServices.h"
#include "app/Runner.h"
#include "app/RunnerDrawing.h"
#include "cards/CardVideo.h"
#include "tools/CameraVideos.h"

namespace {

namespace fs = std::filesystem;

const fs::path& tableVideo() {
    static const fs::path file = [] {
        std::string error;
        const auto made = faunix::cards::ensureVideo("table", fs::path(FAUNIX_BINARY_DIR) / "camera-videos",
                                                     testing_videos::streamingAssets(), &error);
        if (!made) throw std::runtime_error(error);
        return *made;
    }();
    return file;
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

struct Journey {
    const char* file;
    const char* screen;  // the scene the journey visits ("" when it stays in the AR scene)
};

class JourneyScenario : public ::testing::TestWithParam<Journey> {};

TEST_P(JourneyScenario, TheCardsAreFoundAgainEachTimeTheArSceneComesBack) {
    const Journey journey = GetParam();
    faunix::testing::TempFolder data("journey");
    faunix::AppOptions options;
    options.dataFolder = data.path;
    options.cameraFile = tableVideo();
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
    // Found on the first entry and after each of the three returns, wherever the journey went.
    for (const char* card : {"  Lion found corners=(", "  EduMonkey found corners=("})
        EXPECT_GE(count(transcript, card), 4u) << card << '\n' << transcript;
    if (*journey.screen) {
        EXPECT_EQ(count(transcript, std::string("scene ") + journey.screen), 3u) << transcript;
    }
    EXPECT_EQ(count(transcript, "scene CardBoardPlusNewAnimal"), *journey.screen ? 4u : 1u) << transcript;
}

INSTANTIATE_TEST_SUITE_P(Journeys, JourneyScenario,
                         ::testing::Values(Journey{"quiz.scn", "animalquiz"},
                                           Journey{"feeding.scn", "CardboardFeeding"},
                                           Journey{"selfie.scn", "selfiesMode"}, Journey{"library.scn", ""}),
                         [](const auto& testInfo) { return fs::path(testInfo.param.file).stem().string(); });

}  // namespace
