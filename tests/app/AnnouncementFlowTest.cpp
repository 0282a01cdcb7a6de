// The bundled announcement scenarios, played as a phone would see three starts of the app on one
// data folder: online, offline two hours later, online a day later; then a fourth start shows
// nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include <unistd.h>

#include "app/App.h"
#include "app/LocalServices.h"
#include "app/Runner.h"

namespace fs = std::filesystem;

namespace {

// Midnight on 2026-03-02 is day 20514 since 1970, or 1772409600 s; ten hours add 36000 and give
// the 1772445600 used here. Impossible dates and hours are refused, not rolled over into the next
// month or day, and so are missing zeros and a space in place of the T. The 2038 row is 2^31, one
// more than a signed 32-bit count can hold.
TEST(AppDateOption, ReadsAUtcDateWithOrWithoutATime) {
    struct Case {
        const char* text;
        std::optional<double> seconds;
    };
    for (const Case& c : std::vector<Case>{
             {"2021-01-01", 1609459200},
             {"2021-01-01T00:00:00Z", 1609459200},
             {"2026-03-02T10:00", 1772445600},
             {"2038-01-19T03:14:08", 2147483648.0},
             {"2026-02-30", std::nullopt},
             {"2026-03-02T24:00", std::nullopt},
             {"2026-3-2", std::nullopt},
             {"2026-03-02 10:00", std::nullopt},
             {"yesterday", std::nullopt},
         }) {
        EXPECT_EQ(faunix::AppOptions::parseUtcDate(c.text), c.seconds) << c.text;
    }
    faunix::AppOptions options;
    std::vector<std::string> rest;
    std::string error;
    const std::vector<std::string> args{"--date", "2026-03-02T10:00"};
    ASSERT_TRUE(faunix::AppOptions::parse(args, options, rest, error)) << error;
    EXPECT_EQ(options.utcStart, 1772445600);
    faunix::App app(options);
    // No frame has run yet, so the clock must still show exactly the start time given.
    EXPECT_EQ(app.engine().time().utcNow(), 1772445600);
}

class AnnouncementFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's data; the
        // removal clears what an earlier process with the same id may have left.
        data = fs::temp_directory_path() / ("faunix-announcement-flow-" + std::to_string(::getpid()));
        fs::remove_all(data);
    }
    void TearDown() override { fs::remove_all(data); }

    struct Played {
        int status = -1;
        std::string transcript;
    };
    // One start of the app. The App is destroyed on return, so what a later call finds from this
    // one is what was written to the data folder. With inline_ set, the first argument is the
    // scenario's text instead of a file name.
    Played play(const std::string& scenarioOrText, const char* date, std::string servicesUrl = {},
                bool inline_ = false) {
        faunix::AppOptions options;
        options.dataFolder = data;
        options.makerServices = faunix::makeLocalTools();
        options.servicesUrl = std::move(servicesUrl);
        options.utcStart = faunix::AppOptions::parseUtcDate(date);
        faunix::App app(options);
        std::ostringstream out, err;
        Played played;
        played.status = inline_
            ? faunix::runScenario(app, scenarioOrText, out, err)
            : faunix::runScenarioFile(app, faunix::App::defaultAssetsFolder() / "scenarios" / scenarioOrText, out, err);
        // Both streams are joined, so a failed run's message carries its errors and a text search
        // covers them too.
        played.transcript = out.str() + err.str();
        return played;
    }

    fs::path data;
};

TEST_F(AnnouncementFlowTest, PagedCachedAndRetired) {
    // The starts build on each other's files and must keep this order; each ASSERT stops the test,
    // since a later start means little after a failed one.
    const Played first = play("announcements.scn", "2026-03-02T10:00");
    ASSERT_EQ(first.status, 0) << first.transcript;
    EXPECT_TRUE(fs::is_regular_file(data / "persistent" / "notif" / "not.mb"));
    EXPECT_TRUE(fs::is_regular_file(data / "persistent" / "notif" / "news_quiz.png"));

    // The services address is on this machine, at a port where nothing is expected to answer, so
    // this start has to manage with the files checked above.
    const Played offline = play("announcements_offline.scn", "2026-03-02T12:00", "http://127.0.0.1:9");
    ASSERT_EQ(offline.status, 0) << offline.transcript;

    const Played nextDay = play("announcements_nextday.scn", "2026-03-03T10:00");
    ASSERT_EQ(nextDay.status, 0) << nextDay.transcript;

    // The pop-up must be inactive in its own right, not merely hidden by an inactive parent.
    const Played later = play(R"(permission allow
permission allow
wait 2
tap Canvas/CautionNotice/OkButton
wait 3
expect scene CardBoardPlusNewAnimal
expect active Canvas/AnnouncementPopUp self=false hierarchy=false
)",
                              "2026-03-04T10:00", {}, true);
    EXPECT_EQ(later.status, 0) << later.transcript;
    EXPECT_EQ(later.transcript.find("Check Flag"), std::string::npos) << later.transcript;
}

}  // namespace
