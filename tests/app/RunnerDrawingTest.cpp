// The runner with drawing on: pixels of the drawn screen, snapshots, and the same transcript as
// a run without drawing; without a drawn frame pixels are a scenario error and snapshots nothing.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/App.h"
#include "app/Runner.h"
#include "app/RunnerDrawing.h"
#include "platform/core/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace faunix {
namespace {

namespace fs = std::filesystem;

// A canvas with a red left half; the label logs nothing, so transcripts hold only runner lines.
void buildHalves(engine::Scene& scene) {
    // The Canvas object gets its RectTransform before the Canvas component and before the child,
    // whose anchors are fractions of the parent's area.
    engine::GameObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<engine::RectTransform>();
    canvas.addComponent<engine::Canvas>();
    engine::GameObject& left = canvas.createChild("Left");
    auto& rt = left.addComponent<engine::RectTransform>();
    // With sizeDelta at zero the rect is exactly the anchored area, so on a screen 64 pixels wide
    // columns 0 to 31 are red and 32 to 63 keep the black background.
    rt.anchorMin = {0, 0};
    rt.anchorMax = {0.5f, 1};
    rt.sizeDelta = {0, 0};
    left.addComponent<engine::Image>().color = engine::Color::red();
}

struct Played {
    // Stays -1 when drawing cannot start, which matches none of the runner's statuses 0, 1 and 2,
    // so a status check then fails instead of passing by accident.
    int status = -1;
    std::string transcript, errors;
    fs::path data;
};

// Gives a test its own path under the temp folder and deletes whatever is there on entry and on
// exit. It does not create the folder.
struct DataFolder {
    fs::path path;
    // The test name, the tag and the process id keep apart two folders of one test and two test
    // processes running at once. Must be built inside a running test, since current_test_info() is
    // null outside one.
    explicit DataFolder(const std::string& which = "run")
        : path(fs::temp_directory_path() /
               ("faunix-drawing-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                which + "-" + std::to_string(::getpid()))) {
        fs::remove_all(path);
    }
    ~DataFolder() { fs::remove_all(path); }
};

// Plays a scenario in a new App on a 64x48 screen. Drawing has to start before the scenario does;
// if it cannot, the reason goes into errors and nothing is played.
Played play(std::string_view scenario, bool render, const fs::path& data) {
    AppOptions options;
    options.frameTime = 0.1;
    options.webSettleWait = 0;
    options.screenWidth = 64;
    options.screenHeight = 48;
    options.dataFolder = data;
    App app(options);
    app.registerScenes = [](engine::SceneManager& scenes) { scenes.add("Halves", buildHalves); };
    Played result;
    std::string error;
    if (render && !startDrawing(app.engine(), error)) {
        result.errors = error;
        return result;
    }
    std::ostringstream out, err;
    result.status = runScenario(app, scenario, out, err);
    result.transcript = out.str();
    result.errors = err.str();
    return result;
}

TEST(RunnerDrawing, PixelsAndSnapshotsOfTheDrawnScreen) {
    DataFolder data;
    const Played run = play(R"(print pixel 10 20
expect pixel 10 20 255 0 0
expect pixel 50 20 0 0 0
expect pixel 50 20 10 0 0 12
expect pixel 50 20 255 0 0 8
snapshot shots/halves.png
)",
                            true, data.path);
    EXPECT_EQ(run.status, Runner::failed) << run.errors;
    EXPECT_NE(run.transcript.find("pixel 10 20: 255 0 0"), std::string::npos) << run.transcript;
    EXPECT_NE(run.transcript.find("line 5: expect pixel 50 20 failed\n"), std::string::npos) << run.transcript;
    EXPECT_NE(run.transcript.find("expected: 255 0 0 (within 8)\n"), std::string::npos) << run.transcript;
    EXPECT_NE(run.transcript.find("actual:   0 0 0\n"), std::string::npos) << run.transcript;
    EXPECT_NE(run.transcript.find("1 of 4 expectations failed"), std::string::npos) << run.transcript;

    const auto shot = engine::Texture::loadFile(data.path / "shots" / "halves.png");
    // The checks below dereference the texture, so a file that is missing or unreadable has to end
    // the test here.
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 64);
    EXPECT_EQ(shot->height(), 48);
    // Pixels are packed with red in the top byte and alpha in the lowest, so opaque red is FF 00
    // 00 FF, and the black half still has alpha FF.
    EXPECT_EQ(shot->pixel(10, 20), 0xFF0000FFu);
    EXPECT_EQ(shot->pixel(50, 20), 0x000000FFu);
}

// Written for a 32x24 screen, played on the 64x48 one: the red half ends at x 31 there, so a
// pixel either side of the written 16 would tell an unscaled coordinate.
TEST(RunnerDrawing, PixelsWrittenForAnotherScreenSizeLandAtTheSamePlace) {
    // Both axes scale by 2. Written x 16 lands at 32, the first black column, whereas taken
    // unscaled it would still be red.
    DataFolder data;
    const Played run = play(R"(pixels 32x24
expect pixel 15 10 255 0 0
expect pixel 16 10 0 0 0
expect pixel 31 23 0 0 0
print pixel 15 23
)",
                            true, data.path);
    EXPECT_EQ(run.status, Runner::passed) << run.transcript << run.errors;
    // The transcript keeps the coordinate as the scenario wrote it, not the scaled one.
    EXPECT_NE(run.transcript.find("pixel 15 23: 255 0 0"), std::string::npos) << run.transcript;
}

TEST(RunnerDrawing, DrawingLeavesTheTranscriptAsItWas) {
    const std::string scenario = "frames 3\nsnapshot a.png\nprint scene\nwait 0.5\nprint tree Canvas\n";
    // Both folders belong to the same test and process, so the tags are what keeps their paths
    // different.
    DataFolder drawn("drawn"), plain("plain");
    const Played withDrawing = play(scenario, true, drawn.path);
    const Played without = play(scenario, false, plain.path);
    EXPECT_EQ(withDrawing.status, 0) << withDrawing.errors;
    // Lines carry the simulated time, so equality also means that drawing and the snapshot add no
    // frames.
    EXPECT_EQ(withDrawing.transcript, without.transcript);
    EXPECT_TRUE(fs::exists(drawn.path / "a.png"));
    EXPECT_FALSE(fs::exists(plain.path / "a.png"));  // nothing drawn, nothing written
}

TEST(RunnerDrawing, BadPixelAndSnapshotCommandsAreScenarioErrors) {
    struct Case {
        const char* line;
        bool render;
        const char* error;
    };
    // Column 64 is one past the last on a 64 wide screen. After the five numbers that pixel needs,
    // a sixth is the tolerance and a seventh is refused. A snapshot path may neither climb out of
    // the data folder nor be absolute.
    const Case cases[] = {
        {"print pixel 1 1", false, "line 1: pixels need a drawn frame: run with --render"},
        {"print pixel 64 0", true, "line 1: pixel 64 0 is outside the 64x48 screen"},
        {"print pixel -1 0", true, "line 1: expected a pixel coordinate"},
        {"expect pixel 1 1 256 0 0", true, "line 1: expected red from 0 to 255"},
        {"expect pixel 1 1 0 0", true, "line 1: missing blue"},
        {"expect pixel 1 1 0 0 0 1 2", true, "line 1: unexpected '2'"},
        {"pixels 640", true, "line 1: expected a screen size such as 640x360, not '640'"},
        {"pixels 0x360", true, "line 1: expected a screen size such as 640x360"},
        {"pixels 640x360 2", true, "line 1: unexpected '2'"},
        {"snapshot ../out.png", true, "line 1: snapshot takes a .png file inside the data folder"},
        {"snapshot /tmp/out.png", true, "line 1: snapshot takes a .png file inside the data folder"},
        {"snapshot out.jpg", true, "line 1: snapshot takes a .png file inside the data folder"},
    };
    for (const Case& c : cases) {
        DataFolder data;
        const Played run = play(c.line, c.render, data.path);
        EXPECT_EQ(run.status, Runner::scenarioError) << c.line;
        // rfind with position 0 can match only at the start, so this is a prefix test and longer
        // messages still pass.
        EXPECT_EQ(run.errors.rfind(c.error, 0), 0u) << c.line << ": " << run.errors;
    }
}

TEST(RunnerDrawing, RenderWithoutAGraphicsDriverFailsInOneLine) {
    const fs::path scenario = fs::path(FAUNIX_SOURCE_DIR) / "tests" / "fixtures" / "scenarios" / "passing.scn";
    const fs::path errors = fs::temp_directory_path() / ("faunix-no-gl-" + std::to_string(::getpid()) + ".txt");
    // Run as a separate process so that the environment changes stay out of this one. The drivers
    // path leads Mesa to an empty place, and the log level keeps its own messages off stderr,
    // which must hold exactly one line.
    const std::string command = "LIBGL_DRIVERS_PATH=/nonexistent EGL_LOG_LEVEL=fatal '" + std::string(FAUNIX_EXE) +
        "' run '" + scenario.string() + "' --render --frame-time 0.1 >/dev/null 2>'" + errors.string() + "'";
    const int status = std::system(command.c_str());
    // WEXITSTATUS has a meaning only for a process that exited normally, hence the ASSERT before
    // it.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::ifstream in(errors);
    std::stringstream text;
    text << in.rdbuf();
    fs::remove(errors);
    EXPECT_EQ(text.str(), "faunix: --render: no EGL display\n");
}

TEST(RunnerDrawing, TheBundledDrawnScenarioShowsAFoundCardsAnimal) {
    DataFolder data;
    AppOptions options;
    options.dataFolder = data.path;
    options.screenWidth = 640;
    options.screenHeight = 360;
    options.webSettleWait = 0;
    // Unlike play(), this leaves registerScenes as the App set it up, so the scenario plays
    // against the program's own scenes and assets.
    App app(options);
    std::string error;
    ASSERT_TRUE(startDrawing(app.engine(), error)) << error;
    std::ostringstream out, err;
    EXPECT_EQ(runScenarioFile(app, App::defaultAssetsFolder() / "scenarios" / "drawn.scn", out, err), Runner::passed)
        << out.str() << err.str();
    EXPECT_TRUE(fs::exists(data.path / "snapshots" / "lion.png"));
}

}  // namespace
}  // namespace faunix
