// The start of the app as a phone would see it: the scene catalogue, and the bundled demo played
// on the bundled content, twice on the same data folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include <unistd.h>

#include "app/App.h"
#include "app/LocalServices.h"
#include "app/Runner.h"
#include "app/Scenes.h"
#include "platform/core/SceneManager.h"
#include "platform/io/Files.h"

namespace fs = std::filesystem;

namespace {

// The catalogue is filled on a bare engine, without an App, so only the registered names and their
// order are tested. The count is asserted first because the lines after it read the entries at 0
// and 1. The splash screen may sit anywhere from index 2 on, which keeps it out of the two fixed
// places.
TEST(SceneCatalogue, StartsAtTheStartupSceneWithTheMainSceneAtIndexOne) {
    engine::Engine e;
    registerScenes(e.scenes());
    ASSERT_GE(e.scenes().sceneCount(), 3);
    EXPECT_EQ(e.scenes().nameOf(0), "Startup");
    EXPECT_EQ(e.scenes().nameOf(1), "CardBoardPlusNewAnimal");
    EXPECT_GE(e.scenes().indexOf("SplashScreen"), 2);
}

// Gives each test a data folder of its own. A test may call play() more than once, and the later
// run then starts from the files that the earlier one left there, which is what the tests of a
// second or an offline start rely on.
class StartupFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name and the process id are both part of the folder's name, so tests that run
        // at the same time in separate processes do not write into each other's data.
        data = fs::temp_directory_path() /
            ("faunix-startup-flow-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
             "-" + std::to_string(::getpid()));
        // Process ids are used again over time, so a folder left by a run that ended before
        // TearDown could have the same name. Removing a folder that does not exist is not an
        // error.
        fs::remove_all(data);
    }
    void TearDown() override { fs::remove_all(data); }

    // What one run left behind. The status starts at -1, so a result that was never filled in
    // cannot pass for the 0 that the tests expect.
    struct Played {
        int status = -1;
        std::string transcript;
        std::string errors;
    };
    // `faunix run SCENARIO --data DATA [--services URL]` with the app's own scene catalogue.
    Played play(const char* scenario, std::string servicesUrl = {}) {
        // Each call makes a new App on the same folder, and that App is gone when the call
        // returns. Two calls in one test therefore act as two starts of the app on one device.
        faunix::AppOptions options;
        options.dataFolder = data;
        options.makerServices =
            faunix::makeLocalTools();  // as `faunix demo` runs: built-in packs and loopback services
        options.servicesUrl = std::move(servicesUrl);
        faunix::App app(options);
        std::ostringstream out, err;
        Played played;
        // Both streams are kept in memory rather than printed, so that the tests can search the
        // transcript and show it together with the errors when a check fails.
        played.status =
            faunix::runScenarioFile(app, faunix::App::defaultAssetsFolder() / "scenarios" / scenario, out, err);
        played.transcript = out.str();
        played.errors = err.str();
        return played;
    }
    Played playDemo() { return play("demo.scn"); }
    // Collects file names only, from the folder itself and not from folders below it, and the
    // extension must be exactly ".jpg". A set makes the comparison independent of the order in
    // which the file system lists entries. A missing folder makes the iterator throw, which fails
    // the test.
    static std::set<std::string> jpgs(const fs::path& folder) {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".jpg") names.insert(entry.path().filename().string());
        return names;
    }

    // Set anew in SetUp for the running test. The app's copies of its bundled content are looked
    // for in "persistent" below it.
    fs::path data;
};

// The first run fills the folder and the second runs on altered copies. Its status is asserted at
// once, since the file comparisons mean nothing after a run that failed.
TEST_F(StartupFlowTest, TheDemoReachesTheMainSceneAndASecondRunCopiesNoImage) {
    const Played first = playDemo();
    ASSERT_EQ(first.status, 0) << first.transcript << first.errors;
    EXPECT_NE(first.transcript.find("scene CardBoardPlusNewAnimal"), std::string::npos);

    const fs::path assets = faunix::App::defaultAssetsFolder() / "StreamingAssets";
    const fs::path copies = data / "persistent";
    // Compares the names of the images in both folders, so a missing copy and an extra one both
    // fail.
    EXPECT_EQ(jpgs(copies / "new_Faunix"), jpgs(assets / "new_Faunix"));
    EXPECT_EQ(jpgs(copies / "ZentrikEdu_Animal"), jpgs(assets / "ZentrikEdu_Animal"));
    EXPECT_EQ(engine::files::readAll(copies / "Vuforia" / "Faunix.xml"),
              engine::files::readAll(assets / "Vuforia" / "Faunix.xml"));

    // Mark a copied image (same size), cut another one off, and mark a copied dataset: the marked
    // image is kept, the cut-off one is copied again, the dataset is written again.
    std::vector<std::uint8_t> marked = *engine::files::readAll(assets / "new_Faunix" / "Lion.jpg");
    // Flipping every bit of the last byte changes the content but not the length: a last byte of
    // 0xD9 becomes 0x26. A check by size alone still takes this file for a finished copy.
    marked.back() ^= 0xFF;
    ASSERT_TRUE(engine::files::writeAtomic(copies / "new_Faunix" / "Lion.jpg", marked));
    const std::vector<std::uint8_t> zebra = *engine::files::readAll(assets / "new_Faunix" / "Zebra.jpg");
    // Keeps the first half of the bytes, so an image of 1001 bytes becomes one of 500. This stands
    // for a copy that was interrupted, and the shorter size is what gives it away.
    ASSERT_TRUE(
        engine::files::writeAtomic(copies / "new_Faunix" / "Zebra.jpg", std::span(zebra).first(zebra.size() / 2)));
    ASSERT_TRUE(engine::files::writeAtomic(copies / "Vuforia" / "Faunix.dat", std::string_view("stale")));

    const Played second = playDemo();
    ASSERT_EQ(second.status, 0) << second.transcript << second.errors;
    // The flipped byte is still there, which proves that the second run did not write this image
    // again. Comparing with the bundled file would not show that.
    EXPECT_EQ(engine::files::readAll(copies / "new_Faunix" / "Lion.jpg"), marked);
    EXPECT_EQ(engine::files::readAll(copies / "new_Faunix" / "Zebra.jpg"), zebra);
    EXPECT_EQ(engine::files::readAll(copies / "Vuforia" / "Faunix.dat"),
              engine::files::readAll(assets / "Vuforia" / "Faunix.dat"));
    EXPECT_EQ(second.transcript.find("error:"), std::string::npos) << second.transcript;
}

// The demo has to come first, because the offline run is played on the data folder it leaves. Its
// status is asserted so that a failed demo is not mistaken for an offline problem.
TEST_F(StartupFlowTest, WithTheServicesDownTheStoredKoreanPacksAreInstalled) {
    const Played demo = playDemo();
    ASSERT_EQ(demo.status, 0) << demo.transcript << demo.errors;
    // Nothing listens on the discard port: no signed address can be had.
    const Played offline = play("offline.scn", "http://127.0.0.1:9");
    EXPECT_EQ(offline.status, 0) << offline.transcript << offline.errors;
    // The message proves that the run did ask for an address and got none. Without this check the
    // test could pass on a run that never met the failure.
    EXPECT_NE(offline.transcript.find("No address for vo_korean_3rdgrade"), std::string::npos) << offline.transcript;
}

// The single steps are in the scenario file. Here the run must end with status 0, and no "error:"
// may stand in its transcript, so an error that did not change the status is caught too.
TEST_F(StartupFlowTest, TheSpellingScenarioPlaysAWordWrongThenRightAndReturns) {
    const Played spelling = play("spelling.scn");
    EXPECT_EQ(spelling.status, 0) << spelling.transcript << spelling.errors;
    EXPECT_EQ(spelling.transcript.find("error:"), std::string::npos) << spelling.transcript;
}

TEST_F(StartupFlowTest, TheCaptureScenarioSavesTwoPicturesAndTheVideoWithItsSound) {
    const Played capture = play("capture.scn");
    ASSERT_EQ(capture.status, 0) << capture.transcript << capture.errors;
    EXPECT_EQ(capture.transcript.find("error:"), std::string::npos) << capture.transcript;
    // Each item is looked for as a piece of the transcript, so its spelling and spacing must match
    // exactly. Only the first video is checked for length, frame rate and sound; for the other two
    // the codec and the picture size are enough.
    for (const char* item : {"IMG_0001.png picture 1920x1080", "IMG_0002.png picture 1920x1080",
                             "VID_0001.mp4 video h264 1280x720 30fps 2.0s aac 48000Hz 2ch",
                             // ended by a pick in the library, then one more from the camera view
                             "VID_0002.mp4 video h264 1280x720", "VID_0003.mp4 video h264 1280x720"})
        EXPECT_NE(capture.transcript.find(item), std::string::npos) << item << "\n" << capture.transcript;
}

TEST_F(StartupFlowTest, TheReadOutScenarioShowsTheControlAndDucksTheLion) {
    const Played readOut = play("readout.scn");
    ASSERT_EQ(readOut.status, 0) << readOut.transcript << readOut.errors;
    // The whole label line is matched as one text, with two decimals for each number, so a change
    // of place, size, font size, wording or depth fails here. The label runs from x 1574.40 to
    // 1898.40, its width being 324.00.
    EXPECT_NE(readOut.transcript.find(
                  R"(label rect=(1574.40, 777.60, 324.00, 97.20) text="<size=24.96>Read Out</size>" depth=-2)"),
              std::string::npos)
        << readOut.transcript;
    EXPECT_EQ(readOut.transcript.find("No read-out recording"), std::string::npos) << readOut.transcript;
}

// Stricter than the other scenario tests: a warning in the transcript fails it as well as an
// error.
TEST_F(StartupFlowTest, TheQuizScenarioAnswersWrongThenRightByCardSkipsAndLightsAStar) {
    const Played quiz = play("quiz.scn");
    EXPECT_EQ(quiz.status, 0) << quiz.transcript << quiz.errors;
    EXPECT_EQ(quiz.transcript.find("error:"), std::string::npos) << quiz.transcript;
    EXPECT_EQ(quiz.transcript.find("warning:"), std::string::npos) << quiz.transcript;
}

TEST_F(StartupFlowTest, TheScreensScenarioVisitsEveryGameScreenInThreeLanguages) {
    const Played screens = play("screens.scn");
    EXPECT_EQ(screens.status, 0) << screens.transcript << screens.errors;
    EXPECT_EQ(screens.transcript.find("error:"), std::string::npos) << screens.transcript;
}

// As with the screens scenario, the status is checked with EXPECT, so the search for errors still
// runs after a failed status and both results are reported.
TEST_F(StartupFlowTest, TheHollowScenarioShowsTheShowcaseAndStepsPinchesAndLeavesHollowMode) {
    const Played hollow = play("hollow.scn");
    EXPECT_EQ(hollow.status, 0) << hollow.transcript << hollow.errors;
    EXPECT_EQ(hollow.transcript.find("error:"), std::string::npos) << hollow.transcript;
}

}  // namespace
