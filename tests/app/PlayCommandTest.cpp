// faunix play as a program: no display is one line and status 2; on SDL's offscreen video driver
// (no display needed) it opens its window, runs the app until told to quit and reports its frame
// times; a camera file it cannot read is one line and the app runs without a camera.

#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "app/PlayCommand.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace faunix {
namespace {

namespace fs = std::filesystem;

struct Ran {
    int status = -1;
    std::string errors;
};

Ran runPlay(const std::string& environment, const std::string& arguments) {
    const fs::path errors = fs::temp_directory_path() / ("faunix-play-" + std::to_string(::getpid()) + ".txt");
    const std::string command = "env " + environment + " '" + std::string(FAUNIX_EXE) + "' play " + arguments +
        " >/dev/null 2>'" + errors.string() + "'";
    const int status = std::system(command.c_str());
    std::ifstream in(errors);
    std::stringstream text;
    text << in.rdbuf();
    fs::remove(errors);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

TEST(PlayCommand, WithoutADisplayItSaysSoInOneLine) {
    const Ran ran = runPlay("-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11", "--camera none");
    EXPECT_EQ(ran.status, 2);
    EXPECT_EQ(ran.errors.rfind("faunix play: no display: ", 0), 0u) << ran.errors;
    EXPECT_EQ(ran.errors.find('\n'), ran.errors.size() - 1) << ran.errors;
}

TEST(PlayCommand, BadOptionsAreUsageErrors) {
    for (const char* arguments : {"--size 0x0", "--camera", "--quit-after soon", "--render", "extra"}) {
        const Ran ran = runPlay("SDL_VIDEODRIVER=offscreen", arguments);
        EXPECT_EQ(ran.status, 2) << arguments;
        EXPECT_NE(ran.errors.find("usage: faunix play"), std::string::npos) << arguments << ": " << ran.errors;
    }
}

TEST(PlayCommand, RunsInItsWindowAndAnUnreadableCameraLeavesThePlainBackground) {
    const fs::path data = fs::temp_directory_path() / ("faunix-play-data-" + std::to_string(::getpid()));
    const Ran ran =
        runPlay("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy",
                "--size 320x180 --camera /nonexistent/cards.avi --quit-after 1 --data '" + data.string() + "'");
    fs::remove_all(data);
    EXPECT_EQ(ran.status, 0) << ran.errors;
    EXPECT_NE(ran.errors.find("faunix play: camera: cannot read /nonexistent/cards.avi; running without a camera\n"),
              std::string::npos)
        << ran.errors;
    EXPECT_NE(ran.errors.find(" frames; frame time median "), std::string::npos) << ran.errors;
}

TEST(PlayCommand, NoSoundDeviceIsOneWarningLineWithoutTheLibrarysOwn) {
    // ALSA without its configuration opens no device and has its say on the terminal.
    const fs::path data = fs::temp_directory_path() / ("faunix-play-alsa-" + std::to_string(::getpid()));
    const Ran ran = runPlay("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH=/nonexistent/alsa.conf",
                            "--size 320x180 --camera none --quit-after 0.5 --data '" + data.string() + "'");
    fs::remove_all(data);
    EXPECT_EQ(ran.status, 0) << ran.errors;
    EXPECT_EQ(ran.errors.find("ALSA lib"), std::string::npos) << ran.errors;
    const auto warning = ran.errors.find("faunix play: warning: no sound");
    EXPECT_NE(warning, std::string::npos) << ran.errors;
    EXPECT_EQ(ran.errors.find("no sound", warning + std::string_view("faunix play: warning: no sound").size()),
              std::string::npos)
        << ran.errors;
}

TEST(PlayCommand, TheLastMinutesFiguresFollowOnlyALongRunAPersonEnded) {
    // 100 s at 8 frames a second: 2 ms each, 4 ms from the start of the last minute on.
    std::vector<double> ms, at;
    for (int i = 0; i < 800; ++i) {
        at.push_back(i * 0.125);
        ms.push_back(i >= 319 ? 4 : 2);
    }
    EXPECT_EQ(frameReport(ms, at, false),
              "faunix play: 800 frames; frame time median 4 ms, 99th percentile 4 ms\n"
              "faunix play: the last minute: 481 frames; frame time median 4 ms, 99th percentile 4 ms\n");
    EXPECT_EQ(frameReport(ms, at, true), "faunix play: 800 frames; frame time median 4 ms, 99th percentile 4 ms\n");
    const std::span<const double> shortRun(ms.data(), 400), shortAt(at.data(), 400);
    EXPECT_EQ(frameReport(shortRun, shortAt, false),
              "faunix play: 400 frames; frame time median 2 ms, 99th percentile 4 ms\n");
    EXPECT_EQ(frameReport({}, {}, false), "faunix play: 0 frames; frame time median 0 ms, 99th percentile 0 ms\n");
}

}  // namespace
}  // namespace faunix
