// The quiz game in its scene: questions, answers by card, skipping, stars, the end, and the
// faults that a card or a control at the wrong moment used to cause.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "games/quiz/ObjectItem.h"
#include "games/quiz/QuizFixture.h"
#include "platform/core/Log.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/RtlShaper.h"
#include "platform/world/Renderer.h"

namespace faunix::testing {
namespace {

using Quiz = QuizFixture;

// Plays a whole game by skipping: 19 questions at 10 points make the total of 190, and a skip uses
// up a question without adding points.
TEST_F(Quiz, TheDefaultGameAsksNineteenQuestionsForOneHundredNinetyPoints) {
    GameController& game = open();
    EXPECT_TRUE(shown("Canvas/StartPanel"));
    EXPECT_EQ(text("Canvas/StartPanel/StartButton/Label"), "Start");
    game.StartGame();
    e.runFor(0.5);
    EXPECT_FALSE(shown("Canvas/StartPanel"));
    EXPECT_EQ(scoreLine(), "0/190");
    EXPECT_EQ(text("Canvas/Timer"), "09:59");

    std::set<std::string> asked;
    int questions = 0;
    // The limit of 30 ends the loop if the end panel never comes; the count check below then fails
    // instead of the test hanging.
    while (!shown("Canvas/EndPanel") && questions < 30) {
        // With no card in the area nothing holds the next question back, so it is already open 0.1
        // seconds, or two frames, after a skip.
        ASSERT_TRUE(game._IsWaitingAnswerQuestion);
        EXPECT_TRUE(shown("Canvas/SkipButton"));
        EXPECT_FALSE(text("Canvas/Question/Clue").empty());
        EXPECT_EQ(text("Canvas/Question/Description"), "Which animal is it? Show its card!");
        // The set keeps different answers, so 19 draws with at least 15 entries leave room for up
        // to four repeats.
        asked.insert(game._CurrentQuestion.Answer);
        ++questions;
        game.SkipQuestion();
        e.runFor(0.1);
    }
    EXPECT_EQ(questions, 19);
    EXPECT_GE(asked.size(), 15u);  // drawn again only after five shown draws in a row
    EXPECT_EQ(text("Canvas/EndPanel/Score"), "0");
    EXPECT_EQ(text("Canvas/EndPanel/Title"), "Your score");
}

TEST_F(Quiz, TheStoredSeriesNumberIsLoggedAsTheGrade) {
    // The number has to be stored before open(), because the scene logs it while it comes up.
    e.prefs().setInt("labeled", 1);
    open();
    EXPECT_TRUE(e.log().contains("Grade : 1"));
}

TEST_F(Quiz, ARightCardScoresShowsItsPanelAndMarkerThenTheNextQuestionComes) {
    GameController& game = start();
    const std::string answer = game._CurrentQuestion.Answer;
    // The count does not drop on the answer but when the feedback ends, here from 19 to 18.
    const int left = game._NumQuestion;
    show(answer);
    EXPECT_EQ(scoreLine(), "10/190");
    EXPECT_TRUE(shown("Canvas/RightPanel"));
    EXPECT_EQ(text("Canvas/RightPanel/Text"), "Well done!");
    EXPECT_TRUE(shown("ImageTargets/" + answer + "/Answer/Marker"));
    EXPECT_TRUE(object("Quiz/SoundTrue").getComponent<engine::AudioSource>()->isPlaying());
    EXPECT_EQ(game._NumTrueAnswer, 1);

    // The feedback lasts 2 seconds; with the card still there the next question waits for it.
    e.runFor(2.4);
    EXPECT_FALSE(shown("Canvas/RightPanel"));
    EXPECT_EQ(game._NumQuestion, left - 1);
    EXPECT_TRUE(shown("Canvas/ClearAreaPanel"));
    // The count has already moved on, yet the question stays closed to answers until the area is
    // empty.
    EXPECT_FALSE(game._IsWaitingAnswerQuestion);
    lose(answer);
    EXPECT_FALSE(shown("ImageTargets/" + answer + "/Answer"));
    e.runFor(0.5);
    EXPECT_FALSE(shown("Canvas/ClearAreaPanel"));
    EXPECT_TRUE(game._IsWaitingAnswerQuestion);
}

TEST_F(Quiz, AWrongCardsPanelStaysUntilTheQuestionEnds) {
    GameController& game = start();
    const std::string answer = game._CurrentQuestion.Answer;
    const std::string wrong = wrongCard(game);
    show(wrong);
    EXPECT_TRUE(shown("Canvas/WrongPanel"));
    EXPECT_TRUE(object("Quiz/SoundFalse").getComponent<engine::AudioSource>()->isPlaying());
    EXPECT_FALSE(shown("ImageTargets/" + wrong + "/Answer/Marker"));
    EXPECT_EQ(scoreLine(), "0/190");
    // Five seconds is well past the 2 seconds of right-answer feedback, which shows that the wrong
    // panel has no such time limit.
    e.runFor(5);
    EXPECT_TRUE(shown("Canvas/WrongPanel"));
    EXPECT_TRUE(game._IsWaitingAnswerQuestion);

    // Quickly the right one, while the wrong panel is on its way out: the right panel stays.
    show(answer);
    e.runFor(0.1);
    // Losing the wrong card normally belongs to the wrong panel; here it must not take the right
    // panel down with it. The check comes 1.1 seconds after the right card, still inside the 2
    // seconds of feedback.
    lose(wrong);
    e.runFor(1);
    EXPECT_TRUE(shown("Canvas/RightPanel"));
    EXPECT_FALSE(shown("Canvas/WrongPanel"));
    EXPECT_EQ(scoreLine(), "10/190");
}

// An entry in the area is a card's name together with its number, so the same name with number 2
// counts as a second card.
TEST_F(Quiz, TheSameCardTwiceIsOneEntryAndStillAnswers) {
    GameController& game = start();
    const std::string wrong = wrongCard(game);
    EXPECT_FALSE(game.AnswerQuestion(wrong, 1));
    EXPECT_FALSE(game.AnswerQuestion(wrong, 1));
    EXPECT_EQ(game._AnswerData.size(), 1u);
    // The && runs the answer before the size is read, so the size already includes the new card.
    EXPECT_TRUE(game.AnswerQuestion(wrong, 2) == false && game._AnswerData.size() == 2u);
    EXPECT_EQ(text("Canvas/AreaList"), wrong + " - 1\n" + wrong + " - 2\n");
    EXPECT_TRUE(game.AnswerQuestion(game._CurrentQuestion.Answer, 1));
    game.RemoveThisFromArea(wrong, 1);
    game.RemoveThisFromArea("Nobody", 1);
    // Two wrong cards and the right one make three; removing one leaves two, and removing a name
    // that is not there changes nothing.
    EXPECT_EQ(game._AnswerData.size(), 2u);
}

TEST_F(Quiz, ACardWhileNoQuestionIsOpenJoinsTheAreaButDoesNotAnswer) {
    GameController& game = start();
    show(game._CurrentQuestion.Answer);
    ASSERT_TRUE(shown("Canvas/RightPanel"));
    // During the feedback pause.
    e.runFor(0.5);
    // Half a second into the 2-second pause the question is closed, so the name that scored a
    // moment ago now returns false.
    EXPECT_FALSE(game.AnswerQuestion(game._CurrentQuestion.Answer, 1));
    EXPECT_EQ(scoreLine(), "10/190");
    // During the clear-the-area wait: the notice stays while any card is there.
    e.runFor(2);
    ASSERT_TRUE(shown("Canvas/ClearAreaPanel"));
    // The next question is already drawn during the wait, so its answer can be shown too early;
    // that card must earn neither a marker nor points.
    const std::string next = game._CurrentQuestion.Answer;
    show(next);
    EXPECT_FALSE(shown("ImageTargets/" + next + "/Answer/Marker"));
    EXPECT_FALSE(shown("Canvas/RightPanel"));
    EXPECT_EQ(scoreLine(), "10/190");
    // The loop runs over a copy because lose() takes entries out of _AnswerData, which would
    // invalidate the iterators of a loop over the vector itself.
    for (const AnswerData& card : std::vector<AnswerData>(game._AnswerData)) lose(card.Name);
    e.runFor(0.5);
    EXPECT_FALSE(shown("Canvas/ClearAreaPanel"));
    EXPECT_TRUE(game._IsWaitingAnswerQuestion);
}

TEST_F(Quiz, EndQuestionClosesTheOpenQuestionSoNoCardScoresTwice) {
    GameController& game = start();
    const std::string wrong = wrongCard(game);
    show(wrong);
    ASSERT_TRUE(shown("Canvas/WrongPanel"));
    const int left = game._NumQuestion;
    // Ending the question by hand, with a wrong card on show, uses it up exactly once: the count
    // goes from 19 to 18.
    game.EndQuestion();
    e.runFor(0.5);
    EXPECT_EQ(game._NumQuestion, left - 1);
    EXPECT_FALSE(shown("Canvas/WrongPanel"));
    EXPECT_FALSE(game._IsWaitingAnswerQuestion);  // the wrong card is still in the area
    // The refused card still joins the area, which is why it is taken out again below; left there,
    // it would keep the next question closed.
    EXPECT_FALSE(game.AnswerQuestion(game._CurrentQuestion.Answer, 1));
    EXPECT_EQ(scoreLine(), "0/190");

    game.RemoveThisFromArea(game._CurrentQuestion.Answer, 1);
    lose(wrong);
    e.runFor(0.2);
    ASSERT_TRUE(game._IsWaitingAnswerQuestion);
    // The first call answers and closes the question, so the second, with the same card and
    // number, finds nothing open and cannot score again.
    EXPECT_TRUE(game.AnswerQuestion(game._CurrentQuestion.Answer, 7));
    EXPECT_FALSE(game.AnswerQuestion(game._CurrentQuestion.Answer, 7));
    e.runFor(3);
    EXPECT_EQ(scoreLine(), "10/190");
    EXPECT_EQ(game._NumTrueAnswer, 1);
    // Two questions have ended, one by EndQuestion() and one by the right answer, so 19 has become
    // 17.
    EXPECT_EQ(game._NumQuestion, left - 2);
}

TEST_F(Quiz, StarsLightAtSixTwelveAndEighteenRightAnswers) {
    GameController& game = start();
    // Counts how many stars are showing, not which ones; each shown() adds 0 or 1.
    auto lit = [&] {
        int n = 0;
        for (int i = 0; i < 3; ++i) n += shown("Canvas/Star" + std::to_string(i));
        return n;
    };
    for (int right = 1; right <= 18; ++right) {
        // Scoring directly puts no card in the area, so the next question opens without a wait.
        // The 2.2 seconds below outlast the 2 seconds of feedback, so each pass meets an open
        // question.
        game.AnswerTrue();
        e.runFor(2.2);
        // Whole-number division gives the steps: 5 / 6 is 0, 6 / 6 is 1, 17 / 6 is 2 and 18 / 6 is
        // 3.
        const int expected = right / 6;
        ASSERT_EQ(lit(), expected) << right;
    }
    EXPECT_EQ(scoreLine(), "180/190");

    // A new game: every star off, the count and the end panel from the start.
    game.SkipQuestion();
    e.runFor(0.2);
    // Eighteen answers leave one question of the 19, so a single skip brings the end panel.
    ASSERT_TRUE(shown("Canvas/EndPanel"));
    game.StartGame();
    e.runFor(0.5);
    EXPECT_EQ(lit(), 0);
    EXPECT_FALSE(shown("Canvas/EndPanel"));
    EXPECT_EQ(scoreLine(), "0/190");
    EXPECT_EQ(game._NumQuestion, 19);
}

// Calls the static star count directly, without a scene, to reach numbers that a default game
// never gives.
TEST(QuizStars, PerIsAtLeastOneAndTheCountStaysInRange) {
    struct Case {
        int right, questions, stars, lit;
    };
    // With 20 questions and 3 stars a star costs 20 / 3 = 6 right answers, so 5 light none and 6
    // light one. With 2 questions the division gives 0, which is raised to 1, so 2 right answers
    // light two stars and 9 stop at three. No questions, no stars or a negative count give 0.
    const Case cases[] = {
        {5, 20, 3, 0}, {6, 20, 3, 1}, {12, 20, 3, 2}, {18, 20, 3, 3}, {19, 20, 3, 3},
        {2, 2, 3, 2},  {9, 2, 3, 3},  {0, 0, 3, 0},   {4, 20, 0, 0},  {-1, 20, 3, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameController::litStars(c.right, c.questions, c.stars), c.lit)
            << c.right << " of " << c.questions << " with " << c.stars;
}

// Three skips bring the count from 19 to 16; the restart must return to 19, not carry on from 16,
// though no end panel came in between.
TEST_F(Quiz, StartingAgainMidGameCountsFromTheDefault) {
    GameController& game = start();
    for (int i = 0; i < 3; ++i) {
        game.SkipQuestion();
        e.runFor(0.1);
    }
    game.StartGame();  // start tapped again
    e.runFor(0.5);
    EXPECT_EQ(game._NumQuestion, 19);
    EXPECT_EQ(scoreLine(), "0/190");
}

TEST_F(Quiz, KoreanQuestionsAreSetInSizeEighteen) {
    // The controller from open() is used within this statement alone, because start() below loads
    // the scene again and brings a new one.
    EXPECT_EQ(open("english")._UIQuestionDescriptionText->fontSize, 30);
    GameController& game = start("korean");
    EXPECT_EQ(game._UIQuestionDescriptionText->fontSize, GameController::koreanQuestionSize);
    EXPECT_EQ(text("Canvas/Question/Description"), "어떤 동물일까요? 카드를 보여 주세요!");
}

TEST_F(Quiz, ARightToLeftClueShowsInDisplayOrderLineByLineFromItsFirstWords) {
    GameController& game = start("arabic");
    const std::string stored = game._CurrentQuestion.Name;  // logical order, as the question file holds it
    // This local string hides the fixture's shown() for the rest of the test.
    const std::string shown = text("Canvas/Question/Clue");
    const std::size_t lineEnd = shown.find('\n');
    ASSERT_NE(lineEnd, std::string::npos) << "not broken into the label's lines: " << shown;
    // The first line holds the clue's first words: broken by the label after the conversion, the
    // first line would hold its last ones.
    const std::string firstLine = shown.substr(0, lineEnd);
    // Spaces plus one gives the number of words in the first line, and turning the text into
    // display order does not change that number.
    const auto words = static_cast<std::size_t>(std::count(firstLine.begin(), firstLine.end(), ' ')) + 1;
    std::size_t cut = 0;
    // Each pass moves the cut to the next space, so for three words it ends on the third space and
    // the part before it holds the first three words. The line break found above means more words
    // follow, so that space exists.
    for (std::size_t w = 0; w < words; ++w) cut = stored.find(' ', cut + 1);
    // Converting just those stored words must give the first line exactly, which holds only if the
    // text was split before it was converted.
    EXPECT_EQ(e.service<engine::RtlShaper>().convert(stored.substr(0, cut)), firstLine);

    // Left-to-right languages show the stored text as it is.
    GameController& english = start("english");
    EXPECT_EQ(text("Canvas/Question/Clue"), english._CurrentQuestion.Name);
}

TEST_F(Quiz, AnEmptyQuestionSetEndsTheGame) {
    GameController& game = open();
    // The set is emptied between opening and starting: the scene must be up for the controller to
    // exist, and StartGame() is what meets the empty set.
    game._QuestionsData->clear();
    game.StartGame();
    e.runFor(0.5);
    EXPECT_TRUE(e.log().contains("GameController: the question set is empty; the game ends"));
    EXPECT_TRUE(shown("Canvas/EndPanel"));
    EXPECT_FALSE(game._IsWaitingAnswerQuestion);
}

TEST_F(Quiz, ControllerAndSetShareTheLoadedTextsAndTheShownMarks) {
    GameController& game = start();
    const std::vector<QuestionData>& set = *game._QuestionController->QuestionsDataGrade1_3();
    // Comparing addresses proves that both hold the same vector and not equal copies, so a mark
    // made through one is seen through the other.
    EXPECT_EQ(game._QuestionsData.get(), &set);
    for (const QuestionData& q : set) {
        EXPECT_FALSE(q.Name.empty()) << q.Answer;
        EXPECT_NE(q.Image, nullptr) << q.Answer;
    }
    // The current question is looked up by its answer, which tells the animals in the set apart;
    // its entry must carry the mark although no other question has been drawn yet.
    const auto current = std::find_if(set.begin(), set.end(),
                                      [&](const QuestionData& q) { return q.Answer == game._CurrentQuestion.Answer; });
    ASSERT_NE(current, set.end());
    EXPECT_TRUE(current->HasShown);
}

// The game is opened but not started, so cards must react before the first question. The same
// object and renderer are held throughout, which shows that they are switched on and off rather
// than made anew.
TEST_F(Quiz, DetectiveCardsShowTheirAnswerOnlyWhileSeen) {
    open();
    engine::GameObject& answer = object("ImageTargets/Zebra/Answer");
    auto* model = object("ImageTargets/Zebra/Answer/Model").getComponent<engine::Renderer>();
    EXPECT_FALSE(answer.activeSelf());
    EXPECT_FALSE(model->enabled());
    show("Zebra");
    EXPECT_TRUE(answer.activeSelf());
    EXPECT_TRUE(model->enabled());
    lose("Zebra");
    EXPECT_FALSE(answer.activeSelf());
    EXPECT_FALSE(model->enabled());
}

// The set-up registers the quiz scene but this test never loads it, so the item wakes up with no
// game to ask.
TEST_F(Quiz, AnAnswerObjectWithoutAGameDoesNothing) {
    engine::GameObject* marker = nullptr;
    {
        engine::Engine::BuildScope build(e);
        engine::GameObject& card = e.activeScene().createObject("Card");
        auto& item = card.addComponent<ObjectItem>();
        item._Name = "Ant";
        marker = &card.createChild("Marker");
        item._Object = *marker;
    }
    e.step();
    engine::GameObject& card = object("Card");
    // Switching the card off and on sends the item through its activation once more, now that the
    // scene is running; the marker must stay hidden and no error may be logged.
    card.setActive(false);
    card.setActive(true);
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_EQ(e.log().count(engine::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace faunix::testing
