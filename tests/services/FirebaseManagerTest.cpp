/*
 * Runs the analytics manager and its reporting module inside a real engine, with the service's
 * check results, tokens and messages simulated. A test builds the manager in a scene and then
 * steps frames: the first runs start, which asks for the dependency check on a worker, and the
 * next hands the answer to the main thread. After a good answer the manager configures the
 * service, and reports are appended as JSON lines to a log in a temporary folder, which the tests
 * read back. Reports made earlier are dropped, and a failed check or a vanished manager leaves the
 * log empty.
 */
#include "services/FirebaseManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/device/Analytics.h"
#include "platform/ui/Text.h"
#include "services/FirebaseAnalyticModule.h"

namespace fs = std::filesystem;
using faunix::FirebaseAnalyticModule;
using faunix::FirebaseManager;

namespace {

class FirebaseManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name and process id keep tests that run side by side from sharing a folder.
        folder = fs::temp_directory_path() /
            ("faunix-firebase-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
             std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        e.application().persistentDataPath = folder.string();
    }
    void TearDown() override { fs::remove_all(folder); }

    // The manager on its own object, with a status label; awake has run, start has not.
    FirebaseManager& build() {
        engine::Engine::BuildScope scope(e);
        engine::GameObject& go = e.activeScene().createObject("FirebaseManager");
        manager = &go.addComponent<FirebaseManager>();
        status = &e.activeScene().createObject("Status").addComponent<engine::Text>();
        manager->UITextStatus = *status;
        return *manager;
    }
    engine::Analytics& service() { return e.service<engine::Analytics>(); }

    // A missing file reads as no lines, which is how tests show that nothing was written. A line
    // that is not valid JSON makes parse throw and so fails the test.
    std::vector<nlohmann::json> eventLog() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(folder / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    // The reports after the set-up lines (token registration, collection, session timeout).
    std::vector<nlohmann::json> reports() const {
        std::vector<nlohmann::json> out;
        // Reading "kind" from a const json needs the key to be present, so each log line must have
        // one.
        for (const auto& line : eventLog())
            if (line["kind"] == "screen" || line["kind"] == "event") out.push_back(line);
        return out;
    }
    bool logMentions(const std::string& fragment) const { return e.log().containsPart(fragment); }

    fs::path folder;
    // Mutable so that logMentions, a const method, can call log() on it.
    mutable engine::Engine e;
    FirebaseManager* manager = nullptr;
    engine::Text* status = nullptr;
};

TEST_F(FirebaseManagerTest, CheckFinishesOnAWorkerAndTakesEffectOnTheMainThreadNextFrame) {
    // Written on the worker and read here only after the set-up is seen to be done; a read before
    // that could race with the check.
    std::thread::id checkThread;
    service().setDependencyCheck([&checkThread] {
        checkThread = std::this_thread::get_id();
        return engine::DependencyStatus::Available;
    });
    build();
    EXPECT_EQ(FirebaseManager::instance.get(), manager);
    EXPECT_FALSE(manager->FirebaseInitialized());

    e.step();  // start: Init() asks for the check
    // Even if the worker has finished by now, its answer waits for the next frame, so this does
    // not depend on thread timing.
    EXPECT_FALSE(manager->FirebaseInitialized());
    EXPECT_FALSE(e.log().contains("Firebase status : Success"));

    e.step();  // the completion is handed over at the start of this frame
    EXPECT_TRUE(manager->FirebaseInitialized());
    // A default id stands for no thread, so this shows that the check ran at all; the next line
    // shows that it ran off the main thread.
    EXPECT_NE(checkThread, std::thread::id());
    EXPECT_NE(checkThread, std::this_thread::get_id());
    EXPECT_TRUE(e.log().contains("Firebase status : Success"));
    EXPECT_EQ(status->text, "Firebase status : Success");
    EXPECT_EQ(manager->app(), &service());

    // The set-up, in its order, into the event log in the persistent folder.
    const auto lines = eventLog();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["kind"], "token_registration");
    EXPECT_EQ(lines[0]["values"]["enabled"], "true");
    EXPECT_EQ(lines[1]["kind"], "collection");
    EXPECT_EQ(lines[1]["values"]["enabled"], "true");
    EXPECT_EQ(lines[2]["kind"], "session_timeout");
    EXPECT_DOUBLE_EQ(service().sessionTimeout(), 1800.0);
    EXPECT_TRUE(service().collectionEnabled());
    EXPECT_TRUE(service().tokenRegistrationOnInitEnabled());
}

TEST_F(FirebaseManagerTest, ReportsAreNormalisedAndWrittenOneJsonLineEach) {
    build();
    e.runFrames(2);
    ASSERT_TRUE(manager->FirebaseInitialized());

    // One call and the single report line it should give: the kind, the name and one key with its
    // value.
    struct Case {
        std::function<void(FirebaseAnalyticModule&)> call;
        std::string kind, name, key, value;
    };
    // Screens carry their class under "screen_class", while select events use the group of the
    // object as the key. Such a key is normalised like its value, and each space gives its own
    // underscore: "My Event" becomes "my_event" and the double space in the value gives two
    // underscores.
    const std::vector<Case> cases = {
        {[](auto& m) { m.SelectedScreenARCardMode(); }, "screen", "cardsc", "screen_class", "ar_mode_scene"},
        {[](auto& m) { m.SelectedScreenARAnimalDetectiveMode(); }, "screen", "animaldetective", "screen_class",
         "ar_mode_scene"},
        {[](auto& m) { m.SelectedScreenLibraryMode(); }, "screen", "librarysc", "screen_class",
         "library_scence_controller"},
        {[](auto& m) { m.AnalyticsSelectObjectARCardMode("Dog"); }, "event", "select_item", "armode_card", "dog"},
        {[](auto& m) { m.AnalyticsSelectObjectLibraryMode("Sea Horse"); }, "event", "select_item", "library",
         "sea_horse"},
        {[](auto& m) { m.AnalyticsSelectObjectARAnimalDetectiveMode("Queen Bee_True"); }, "event", "select_item",
         "armode_animal_detective", "queen_bee_true"},
        {[](auto& m) { m.AnalyticSelectObject("My Event", "Two  Spaces"); }, "event", "select_item", "my_event",
         "two__spaces"},
        {[](auto& m) { m.SelectedScreen("Card Screen", "AR Class"); }, "screen", "card_screen", "screen_class",
         "ar_class"},
        // The menu views keep the view-item name as it is and normalise only the menu.
        {[](auto& m) { m.SelectMenuPrivacyPolicy(); }, "screen", "view_item", "screen_class", "privacy_policy"},
        {[](auto& m) { m.SelectMenu("Big Menu"); }, "screen", "view_item", "screen_class", "big_menu"},
    };
    for (const Case& c : cases) c.call(FirebaseManager::instance->analytics());

    const auto lines = reports();
    // Equal counts mean no call was dropped or written twice, so line i can be matched with case i
    // below.
    ASSERT_EQ(lines.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name + " " + cases[i].value);
        EXPECT_EQ(lines[i]["kind"], cases[i].kind);
        EXPECT_EQ(lines[i]["name"], cases[i].name);
        EXPECT_EQ(lines[i]["values"].size(), 1u);
        EXPECT_EQ(lines[i]["values"][cases[i].key], cases[i].value);
        EXPECT_TRUE(lines[i]["time"].is_number());
    }
}

TEST_F(FirebaseManagerTest, NormaliseLowersAsciiAndReplacesSpacesOnly) {
    EXPECT_EQ(FirebaseAnalyticModule::normalise("Queen Bee_True"), "queen_bee_true");
    // The tab stays, and spaces at the ends are replaced, not trimmed.
    EXPECT_EQ(FirebaseAnalyticModule::normalise(" A\tB "), "_a\tb_");
    EXPECT_EQ(FirebaseAnalyticModule::normalise("Zebra-42"), "zebra-42");
    // The two escaped bytes are one capital letter outside ASCII. Lowering it would change its
    // second byte, so it must come back as it was.
    EXPECT_EQ(FirebaseAnalyticModule::normalise("\xC3\x84rger"), "\xC3\x84rger");  // bytes of UTF-8 kept
    EXPECT_EQ(FirebaseAnalyticModule::normalise(""), "");
}

TEST_F(FirebaseManagerTest, ReportsBeforeTheCheckCompletesAreDropped) {
    build();
    manager->analytics().SelectedScreenARCardMode();  // created, not started
    e.step();                                         // check asked, not yet handed over
    manager->analytics().AnalyticsSelectObjectARCardMode("Ant");
    e.step();
    ASSERT_TRUE(manager->FirebaseInitialized());
    // The two earlier reports are not kept for later: this one alone reaches the log.
    manager->analytics().AnalyticsSelectObjectARCardMode("Bee");

    const auto lines = reports();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["values"]["armode_card"], "bee");
}

TEST_F(FirebaseManagerTest, AFailedCheckLeavesTheServiceOffForTheRun) {
    service().setDependencyOutcome(engine::DependencyStatus::UnavailableMissing);
    build();
    e.runFrames(3);
    EXPECT_FALSE(manager->FirebaseInitialized());
    EXPECT_TRUE(e.log().contains("Could not resolve all Firebase dependencies: UnavailableMissing"));
    EXPECT_EQ(status->text, "Could not resolve all Firebase dependencies: UnavailableMissing");
    EXPECT_FALSE(e.log().contains("Firebase status : Success"));

    manager->analytics().SelectedScreenLibraryMode();
    manager->analytics().AnalyticsSelectObjectLibraryMode("Cat");
    service().simulateMessage("push");  // no handlers were subscribed
    e.step();
    // Not even the set-up lines are there, so a failed check stops before the service is
    // configured.
    EXPECT_TRUE(eventLog().empty());
    EXPECT_FALSE(logMentions("Received a new message"));
}

TEST_F(FirebaseManagerTest, ATokenIsNeverLoggedOrShownAndMessagesNameTheirSender) {
    const std::string token = "tok-9f8e7d6c5b4a-SECRET";
    build();
    e.runFrames(2);
    ASSERT_TRUE(manager->FirebaseInitialized());

    service().simulateToken("cloud-sender", token);
    e.step();
    // The arrival of a token is announced, but its text must appear neither in the log, nor on the
    // label, nor in the event file.
    EXPECT_TRUE(e.log().contains("Received Registration Token"));
    EXPECT_EQ(status->text, "Received Registration Token");
    for (const auto& line : e.log().lines()) EXPECT_EQ(line.text.find(token), std::string::npos) << line.text;
    std::ifstream in(folder / "analytics.jsonl");
    // The extra parentheses keep this from being read as a function declaration.
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written.find(token), std::string::npos);

    service().simulateMessage("news-sender");
    e.step();
    EXPECT_TRUE(e.log().contains("Received a new message from: news-sender"));
    EXPECT_EQ(status->text, "Received a new message from: news-sender");
}

TEST_F(FirebaseManagerTest, ASecondInitBeforeTheAnswerSetsUpOnce) {
    build();
    e.step();
    manager->Init();  // still waiting for the first answer
    e.step();
    ASSERT_TRUE(manager->FirebaseInitialized());
    EXPECT_EQ(eventLog().size(), 3u);  // one set-up only

    service().simulateMessage("once");
    e.step();
    // Handlers subscribed twice would log the message twice, which the line count of the event log
    // would not show.
    std::size_t received = 0;
    for (const auto& line : e.log().lines()) received += line.text == "Received a new message from: once";
    EXPECT_EQ(received, 1u);

    manager->Init();  // already set up: nothing more
    e.runFrames(2);
    EXPECT_EQ(eventLog().size(), 3u);
}

TEST_F(FirebaseManagerTest, AServiceFailureWhileReportingIsOneWarningAndTheCallerCarriesOn) {
    build();
    e.runFrames(2);
    // Put in after the set-up, so the failure strikes in the two calls below and not before.
    service().setSink([](const engine::AnalyticsReport&) { throw std::runtime_error("sink unavailable"); });
    EXPECT_NO_THROW(manager->analytics().AnalyticsSelectObjectARCardMode("Cow"));
    EXPECT_NO_THROW(manager->analytics().SelectMenuCapture());
    std::size_t warnings = 0;
    for (const auto& line : e.log().lines())
        if (line.level == engine::LogLevel::Warning && line.text == "exception analytic: sink unavailable") ++warnings;
    // One for each call: the first failure does not switch off the later report.
    EXPECT_EQ(warnings, 2u);
}

TEST_F(FirebaseManagerTest, AManagerGoneBeforeTheAnswerIgnoresIt) {
    e.scenes().add("Other", [](engine::Scene&) {});
    build();
    e.step();                       // the check is asked for
    e.scenes().loadScene("Other");  // the scene goes at the start of the next frame, before the answer
    e.runFrames(2);
    // The instance goes empty with the manager, and the answer that arrives afterwards sets
    // nothing up, so the event log has no lines.
    EXPECT_FALSE(FirebaseManager::instance);
    EXPECT_FALSE(e.log().contains("Firebase status : Success"));
    EXPECT_TRUE(eventLog().empty());
}

TEST_F(FirebaseManagerTest, AnEventLogAlreadyChosenIsKept) {
    const fs::path chosen = folder / "elsewhere.jsonl";
    // Chosen before the manager exists, so the set-up finds a log in place and must not switch to
    // its own file in the persistent folder.
    service().setEventLog(chosen);
    build();
    e.runFrames(2);
    EXPECT_EQ(service().eventLog(), chosen);
    EXPECT_TRUE(fs::exists(chosen));
    EXPECT_FALSE(fs::exists(folder / "analytics.jsonl"));
}

}  // namespace
