/*
 * Drives the analytics service through a real engine and checks what comes out and when.
 * Dependency results, tokens and messages may start on another thread but share one path back:
 * they wait until the next e.step() and are then raised on the main thread, so a test sets its
 * listeners, triggers, checks that nothing ran yet, and steps. Log reports take a shorter path and
 * reach the file or the custom sink inside the call itself. The event log fixture gives those
 * tests a folder of their own.
 */
#include "platform/device/Analytics.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

#include "platform/io/Json.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(AnalyticsDependencyCheck, RunsOnAWorkerAndItsCallbackOnTheMainThreadAtTheNextFrame) {
    Engine e;
    auto& analytics = e.service<Analytics>();
    const std::thread::id mainThread = std::this_thread::get_id();
    // Written on the worker and read here only after step() has delivered the result, so the two
    // threads do not touch it at the same time.
    std::thread::id checkThread;
    analytics.setDependencyCheck([&] {
        checkThread = std::this_thread::get_id();
        return DependencyStatus::Available;
    });

    std::vector<DependencyStatus> results;
    std::thread::id callbackThread;
    analytics.checkAndFixDependenciesAsync([&](DependencyStatus status) {
        callbackThread = std::this_thread::get_id();
        results.push_back(status);
    });
    EXPECT_TRUE(results.empty());  // never inside the call, whatever the worker does

    // One step has to be enough. There is no sleep or retry here, so a result that came a frame
    // late would fail the assertion below.
    e.step();
    ASSERT_EQ(results, std::vector<DependencyStatus>{DependencyStatus::Available});
    EXPECT_EQ(callbackThread, mainThread);
    EXPECT_NE(checkThread, mainThread);
    // A default thread id stands for no thread. Without this line the check before it would also
    // pass if the dependency check had not run at all.
    EXPECT_NE(checkThread, std::thread::id());

    e.step();
    EXPECT_EQ(results.size(), 1u);  // once only
}

TEST(AnalyticsDependencyCheck, ReportsTheConfiguredOutcomeByName) {
    const std::pair<DependencyStatus, const char*> cases[] = {
        {DependencyStatus::Available, "Available"},
        {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
        {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
        {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
        {DependencyStatus::UnavailableOutdated, "UnavailableOutdated"},
        {DependencyStatus::UnavailableOther, "UnavailableOther"},
    };
    // A new engine for each case keeps an outcome set for one status from reaching the next.
    for (const auto& [status, name] : cases) {
        SCOPED_TRACE(name);
        Engine e;
        auto& analytics = e.service<Analytics>();
        analytics.setDependencyOutcome(status);
        std::optional<DependencyStatus> seen;
        analytics.checkAndFixDependenciesAsync([&](DependencyStatus s) { seen = s; });
        e.step();
        EXPECT_EQ(seen, status);
        EXPECT_EQ(dependencyStatusName(status), name);
    }
}

TEST(AnalyticsDependencyCheck, AThrowingCheckFailsAndAThrowingCallbackIsLogged) {
    Engine e;
    auto& analytics = e.service<Analytics>();
    // The return type must be spelled out: a lambda that only throws is deduced to return void and
    // would not fit as a check that returns a status.
    analytics.setDependencyCheck([]() -> DependencyStatus { throw std::runtime_error("no services"); });
    std::optional<DependencyStatus> seen;
    analytics.checkAndFixDependenciesAsync([&](DependencyStatus s) { seen = s; });
    // The order matters. The failing callback is queued between a good one and a message, so the
    // test sees both that earlier work was delivered and that later work still is.
    analytics.checkAndFixDependenciesAsync([](DependencyStatus) { throw std::runtime_error("handler broke"); });
    analytics.simulateMessage("after");
    std::string sender;
    analytics.messageReceived.add([&](std::string s) { sender = std::move(s); });
    e.step();
    EXPECT_EQ(seen, DependencyStatus::UnavailableOther);
    EXPECT_TRUE(e.log().containsPart("handler broke"));
    EXPECT_EQ(sender, "after");  // the queue went on after the failure
}

TEST(AnalyticsDependencyCheck, DestroyingTheServiceWithACheckInFlightDropsTheCallback) {
    Engine e;
    bool called = false;
    {
        // Built directly instead of through e.service, so that the closing brace destroys it while
        // the engine lives on. No step runs in between, so the callback is still waiting at that
        // point; `called` sits outside the block because the callback refers to it.
        Analytics analytics(e);
        analytics.checkAndFixDependenciesAsync([&](DependencyStatus) { called = true; });
    }  // joins the worker
    EXPECT_FALSE(called);
}

TEST(AnalyticsMessaging, TokensAndMessagesAreRaisedOnTheMainThreadAtTheNextFrame) {
    Engine e;
    auto& analytics = e.service<Analytics>();
    std::vector<std::string> seen;
    std::thread::id listenerThread;
    analytics.tokenReceived.add([&](const std::string& sender, const std::string& token) {
        listenerThread = std::this_thread::get_id();
        seen.push_back("token " + sender + " " + token);
    });
    analytics.messageReceived.add([&](const std::string& sender) { seen.push_back("message " + sender); });

    // Both calls come from a second thread, which is joined before the check. An empty `seen`
    // therefore means the listeners were held back for the frame, not that the thread had yet to
    // run.
    std::thread pusher([&] {
        analytics.simulateToken("push", "tok-123");
        analytics.simulateMessage("news");
    });
    pusher.join();
    EXPECT_TRUE(seen.empty());
    e.step();
    EXPECT_EQ(seen, (std::vector<std::string>{"token push tok-123", "message news"}));
    EXPECT_EQ(listenerThread, std::this_thread::get_id());
}

// Gives each test an empty folder named after the test and the process id, so runs in parallel do
// not share files. SetUp clears it first because a run that crashed may have left one behind under
// the same name.
class AnalyticsEventLog : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
            ("faunix-analytics-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
             std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A file that cannot be opened gives an empty list, so a missing log shows up as a wrong line
    // count.
    std::vector<std::string> lines(const fs::path& file) const {
        std::ifstream in(file);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }

    fs::path dir;
};

TEST_F(AnalyticsEventLog, AppendsOneJsonLinePerReport) {
    const fs::path file = dir / "events.jsonl";
    // The temporary stream closes at the end of this statement, so the line is on disk before the
    // service gets the path. It must survive as written[0], which proves the log is appended to
    // and not truncated.
    std::ofstream(file) << "{\"earlier\":true}\n";

    Engine e;
    auto& analytics = e.service<Analytics>();
    analytics.setEventLog(file);
    e.runFrames(3);
    // No frame runs between this and the two reports, so their time must equal it exactly, even
    // after the trip through JSON text.
    const double now = e.time().time;
    analytics.setCurrentScreen("cardsc", "ar_mode_scene");
    analytics.logEvent(Analytics::eventSelectItem, "armode_card", "queen_bee");
    // Written as it happens: readable before anything else is logged.
    EXPECT_EQ(lines(file).size(), 3u);
    analytics.setSessionTimeout(1800);
    // Switching collection off is itself reported; only what follows is dropped. That makes 5
    // lines: the earlier one, screen, event, session timeout and this one.
    analytics.setCollectionEnabled(false);
    analytics.logEvent("dropped");
    analytics.setCurrentScreen("dropped", "too");

    const auto written = lines(file);
    ASSERT_EQ(written.size(), 5u);
    EXPECT_EQ(written[0], "{\"earlier\":true}");

    const Json screen = Json::parse(written[1]);
    EXPECT_EQ(screen["time"].asDouble(), now);
    EXPECT_EQ(screen["kind"].asString(), "screen");
    EXPECT_EQ(screen["name"].asString(), "cardsc");
    EXPECT_EQ(screen["values"]["screen_class"].asString(), "ar_mode_scene");

    const Json event = Json::parse(written[2]);
    EXPECT_EQ(event["kind"].asString(), "event");
    EXPECT_EQ(event["name"].asString(), "select_item");
    EXPECT_EQ(event["values"].keys(), std::vector<std::string>{"armode_card"});
    EXPECT_EQ(event["values"]["armode_card"].asString(), "queen_bee");

    EXPECT_EQ(Json::parse(written[3])["kind"].asString(), "session_timeout");
    // Values are written as JSON strings even for numbers and flags, hence "1800" and "false" in
    // quotes.
    EXPECT_EQ(Json::parse(written[3])["values"]["seconds"].asString(), "1800");
    EXPECT_EQ(Json::parse(written[4])["values"]["enabled"].asString(), "false");
    EXPECT_EQ(analytics.sessionTimeout(), 1800);
    EXPECT_FALSE(analytics.collectionEnabled());
}

TEST_F(AnalyticsEventLog, AnUnwritableLogIsReportedOnceAndACustomSinkTakesOver) {
    Engine e;
    auto& analytics = e.service<Analytics>();
    // The parent folder does not exist, so the file cannot be created. Two events fail but only
    // one error may be logged.
    analytics.setEventLog(dir / "no-such-folder" / "events.jsonl");
    analytics.logEvent("a");
    analytics.logEvent("b");
    EXPECT_EQ(e.log().count(LogLevel::Error), 1u);
    EXPECT_TRUE(e.log().containsPart("cannot write the event log"));

    std::vector<std::string> names;
    analytics.setSink([&](const AnalyticsReport& report) { names.push_back(report.kind + ":" + report.name); });
    analytics.logEvent("c");
    analytics.setCurrentScreen("s", "k");
    EXPECT_EQ(names, (std::vector<std::string>{"event:c", "screen:s"}));
}

}  // namespace
}  // namespace engine
