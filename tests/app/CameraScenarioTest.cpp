// The bundled camera scenario, played on a generated video of cards: an animal appears for a card
// the camera sees, and goes when the camera pans away.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "app/App.h"
#include "app/Runner.h"
#include "tools/CameraVideos.h"

namespace {

namespace fs = std::filesystem;

TEST(CameraScenario, TheLionAppearsOnItsCardInTheVideo) {
    faunix::AppOptions options;
    options.dataFolder = fs::temp_directory_path() / ("faunix-camera-scenario-" + std::to_string(::getpid()));
    options.cameraFile = testing_videos::shortVideo().file;
    std::ostringstream out, err;
    int status = -1;
    {
        faunix::App app(options);
        status =
            faunix::runScenarioFile(app, faunix::App::defaultAssetsFolder() / "scenarios" / "camera.scn", out, err);
    }
    fs::remove_all(options.dataFolder);
    ASSERT_EQ(status, 0) << out.str() << err.str();
    const std::string transcript = out.str();
    EXPECT_NE(transcript.find("  Lion found corners=("), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("  EduZebra found corners=("), std::string::npos) << transcript;
    EXPECT_EQ(transcript.find("EduLion found"), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("VideoCamera: " + options.cameraFile.filename().string() + " ended"), std::string::npos);
}

}  // namespace
