// The bundled camera scenario, played on a generated video of cards: an animal appears for a card
// the camera sees, and goes when the camera pans away.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "TempFolder.h"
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
    // What the decoders write on the process's own error stream while the video plays: our own
    // card videos decode without complaints.
    faunix::testing::TempFolder dir("camera-stderr");
    const fs::path said = dir.path / "stderr.txt";
    std::fflush(stderr);
    const int saved = ::dup(2);
    const int into = ::open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(saved, 0);
    ASSERT_GE(into, 0);
    ::dup2(into, 2);
    ::close(into);
    {
        faunix::App app(options);
        status =
            faunix::runScenarioFile(app, faunix::App::defaultAssetsFolder() / "scenarios" / "camera.scn", out, err);
    }
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    fs::remove_all(options.dataFolder);
    std::ifstream in(said);
    const std::string decoderNoise((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(decoderNoise.find("Corrupt JPEG data"), std::string::npos) << decoderNoise;
    ASSERT_EQ(status, 0) << out.str() << err.str();
    const std::string transcript = out.str();
    EXPECT_NE(transcript.find("  Lion found corners=("), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("  EduZebra found corners=("), std::string::npos) << transcript;
    EXPECT_EQ(transcript.find("EduLion found"), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("VideoCamera: " + options.cameraFile.filename().string() + " ended"), std::string::npos);
}

}  // namespace
