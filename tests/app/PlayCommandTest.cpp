// faunix play as a program: no display is one line and status 2; on SDL's offscreen video driver
// (no display needed) it opens its window, runs the app until told to quit and reports its frame
// times; a camera file it cannot read is one line and the app runs without a camera.

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace faunix
