// Loading the quiz's clues and questions from the question file of the stored language: good
// files, bad ones (texts stay, logged), and the bundled files of every language.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "games/quiz/QuestionController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/io/Prefs.h"

namespace faunix {
namespace {

namespace fs = std::filesystem;

// Runs the question controller against a question file written for the test and looks at the texts
// it ends up with. The set-up gives every test its own temporary resource root and stores the
// language, so a test has to put its file in place before calling load(). That method builds a
// controller holding two questions with scene texts, steps the engine once and hands back a copy
// of the set, which together with the engine's log shows what the file changed. The last test
// moves the root to the bundled resources and applies the parsed texts to a set of its own.
class QuestionFile : public ::testing::Test {
protected:
    engine::Engine e;
    fs::path root;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and process id keep apart tests that run at the same time in separate
        // processes; the removal below clears what an earlier run with the same id may have left.
        root = fs::temp_directory_path() /
            ("faunix-quest-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        e.service<engine::Resources>().setRoot(root);
        // The language picks the file name, so "english" leads to QuestDataenglish, the file that
        // writeFile() creates.
        e.prefs().setString("Language", "english");
    }
    void TearDown() override {
        // The overload with an error code does not throw when the directory cannot be removed, so
        // a failed clean-up does not fail the test.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before load() looks for it.
    void writeFile(const std::string& text) { std::ofstream(root / "QuestDataenglish.json") << text; }

    // A set of two questions with their scene texts, loaded.
    std::vector<QuestionData> load() {
        QuestionController* controller = nullptr;
        {
            // The set is filled inside this scope because the file's texts must land on top of the
            // scene texts; filled after the controller had applied the file, it would overwrite
            // them.
            engine::Engine::BuildScope build(e);
            controller = &e.activeScene().createObject("Quiz").addComponent<QuestionController>();
            *controller->_QuestionsDataGrade1_3 = {{"scene clue", "Ant", nullptr, "scene question", false, 1},
                                                   {"scene clue", "Bear", nullptr, "scene question", false, 0}};
        }
        e.step();
        return *controller->QuestionsDataGrade1_3();
    }
};

// IdContent is the index into list_quest: Ant holds 1 and gets "six legs", the second item, while
// Bear holds 0 and gets "honey". The names "ANT" and "bear" differ from the answers in case alone.
TEST_F(QuestionFile, EachQuestionTakesTheTextsAtItsIndexMatchedWithoutCase) {
    writeFile(R"({"data":[{"name":"ANT","list_quest":[{"id":"a0","qlue":"c0","question":"q0"},
                                                     {"id":"a1","qlue":"six legs","question":"who?"}]},
                          {"name":"bear","list_quest":[{"id":"b0","qlue":"honey","question":"who else?"}]}]})");
    const std::vector<QuestionData> set = load();
    EXPECT_EQ(set[0].Name, "six legs");
    EXPECT_EQ(set[0].Description, "who?");
    EXPECT_EQ(set[0].IdContent, 1);
    EXPECT_EQ(set[1].Name, "honey");
    EXPECT_EQ(set[1].Description, "who else?");
    EXPECT_EQ(e.log().count(engine::LogLevel::Warning), 0u);
}

TEST_F(QuestionFile, BadFilesLeaveTheSceneTextsAndSayWhy) {
    struct Case {
        const char* file;  // nullptr: no file
        const char* logged;
    };
    // The cases go from the outside in: no file, broken JSON, a wrong top level, an incomplete
    // entry, then well-formed entries that do not fit the set. In the last one Ant asks for index
    // 1, but the list holds a single item at index 0.
    const Case cases[] = {
        {nullptr, "no question file QuestDataenglish"},
        {"{\"data\": [", "not JSON"},
        {"[1, 2]", "no \"data\" array"},
        {R"({"list": []})", "no \"data\" array"},
        {R"({"data": [{"list_quest": []}]})", "entry 0 has no \"name\""},
        {R"({"data": [{"name": "Ant"}]})", "entry 0 has no \"list_quest\" array"},
        {R"({"data": [{"name": "Unicorn", "list_quest": [{"qlue": "x", "question": "y"}]}]})",
         "no question answers 'Unicorn'"},
        {R"({"data": [{"name": "Ant", "list_quest": [{"qlue": "only one", "question": "y"}]}]})",
         "has no question 1 for 'Ant'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        // Removing the previous case's file lets a case without a file stand anywhere in the
        // table.
        fs::remove(root / "QuestDataenglish.json");
        if (c.file) writeFile(c.file);
        // Each pass adds another controller to the same engine, which reads the file as it stands
        // at that moment.
        const std::vector<QuestionData> set = load();
        EXPECT_EQ(set[0].Name, "scene clue");
        EXPECT_EQ(set[0].Description, "scene question");
        EXPECT_TRUE(e.log().containsPart(c.logged));
    }
}

TEST_F(QuestionFile, AFileTooLargeIsRefusedUnread) {
    // The text is well-formed JSON, an empty array padded with spaces, so its size is the reason
    // for the refusal: the 11 characters around the padding put it 11 bytes over maxBytes.
    writeFile(R"({"data":[)" + std::string(quetionDataParse::maxBytes, ' ') + "]}");
    EXPECT_EQ(load()[0].Name, "scene clue");
    EXPECT_TRUE(e.log().containsPart("larger than"));
}

TEST_F(QuestionFile, EveryBundledLanguageGivesEveryCardAClueAndAQuestion) {
    e.service<engine::Resources>().setRoot(FAUNIX_SOURCE_DIR "/assets/Resources");
    const char* languages[] = {"english", "japanese", "korean", "turkish", "arabic",  "persian", "hebrew",
                               "thai",    "spanish",  "french", "german",  "chinese", "bahasa",  "italian"};
    const char* answers[] = {"Ant",     "Bear",   "Cow",       "Dog",      "Elephant", "Frog",   "Giraffe",
                             "Horse",   "Iguana", "JellyFish", "Kangaroo", "Lion",     "Monkey", "Narwhal",
                             "Octopus", "Pig",    "QueenBee",  "Rabbit",   "Snake",    "Turtle", "Urial",
                             "Vulture", "Whale",  "XrayFish",  "Yak",      "Zebra"};
    for (const char* language : languages) {
        SCOPED_TRACE(language);
        const std::optional<std::string> text =
            e.service<engine::Resources>().loadText(std::string("QuestData") + language);
        // The assertions here and after the parse end the whole test at the first bad language,
        // since the lines below them dereference the results.
        ASSERT_TRUE(text);
        std::string error;
        const std::optional<quetionDataParse> file = quetionDataParse::parse(*text, &error);
        ASSERT_TRUE(file) << error;
        std::vector<QuestionData> set;
        // The texts start empty, so one that is filled afterwards came from the file. Index 0
        // means the first item of each animal's list is the one checked.
        for (const char* answer : answers) set.push_back({"", answer, nullptr, "", false, 0});
        engine::Engine::BuildScope build(e);
        auto& controller = e.activeScene().createObject("Quiz").addComponent<QuestionController>();
        controller.applyTexts(*file, set, language);
        for (const QuestionData& q : set) {
            EXPECT_FALSE(q.Name.empty()) << q.Answer;
            EXPECT_FALSE(q.Description.empty()) << q.Answer;
        }
    }
    // The count covers the whole loop, so a warning from any one of the languages fails the test
    // here.
    EXPECT_EQ(e.log().count(engine::LogLevel::Warning), 0u);
}

}  // namespace
}  // namespace faunix
