/*
 * Drives the quiz from start panel to end panel. StartGame resets the count and calls
 * StartNewQuestion, which picks a question and starts questionRoutine; that routine waits for an
 * empty answer area, opens the question, waits for it to close and calls StartNewQuestion again
 * until the count runs out. Cards and buttons do not advance the game directly: they change
 * _AnswerData, _IsWaitingAnswerQuestion and _IsSkipAnswer, which the routine reads frame by frame.
 */
#include "games/quiz/GameController.h"

#include <algorithm>
#include <string>

#include "games/quiz/BasicUIObject.h"
#include "games/quiz/GameScore.h"
#include "games/quiz/GameTimer.h"
#include "localisation/LanguageText.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/io/Prefs.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RtlShaper.h"
#include "platform/ui/Text.h"
#include "services/FirebaseManager.h"

namespace faunix {

ENGINE_ACTIONS(GameController, StartGame, SkipQuestion, AnswerTrue, EndQuestion, EndGame)

engine::ClassInstance<GameController> GameController::Instance;

namespace {

void show(const engine::Ref<BasicUIObject>& panel) {
    if (BasicUIObject* p = panel.get()) p->Activate();
}

// Hides a panel that is on screen; a panel already off is left alone.
void hide(const engine::Ref<BasicUIObject>& panel) {
    if (BasicUIObject* p = panel.get(); p && p->gameObject().activeSelf()) p->Deactivate();
}

// Null while there is no FirebaseManager instance; callers test for that and drop the event.
FirebaseAnalyticModule* analytics() {
    FirebaseManager* firebase = FirebaseManager::instance.get();
    return firebase ? &firebase->analytics() : nullptr;
}

}  // namespace

void GameController::start() {
    // Kept because StartNewQuestion counts _NumQuestion down; StartGame restores it from here.
    _DefaultNumQuestion = _NumQuestion;
    show(_UIStartGame);
    SetGrade();
    if (FirebaseAnalyticModule* a = analytics()) a->SelectedScreenARAnimalDetectiveMode();
}

void GameController::SetGrade() {
    // "labeled" is stored as an integer (0 when never chosen).
    log().info("Grade : " + std::to_string(engine().prefs().getInt("labeled", 0)));
    // The second grade entry is used; with fewer than two entries _CurrentGrade stays as it was.
    if (_GradeData.size() > 1) _CurrentGrade = _GradeData[1];
    if (_QuestionController) _QuestionsData = _QuestionController->QuestionsDataGrade1_3();
}

void GameController::StartGame() {
    _NumQuestion = _DefaultNumQuestion;
    hide(_UIEndGame);
    StartNewQuestion();
    if (GameTimer* timer = GameTimer::Instance.get()) timer->StartTime();
    // This has to follow StartNewQuestion, which has already taken one off the count: 20 has
    // become 19, so at 10 points each the total is 190.
    if (GameScore* score = GameScore::Instance.get()) score->InitScore(_NumQuestion * _ScorePerQuestion);
    hide(_UIStartGame);
    _NumTrueAnswer = 0;
    for (const engine::Ref<BasicUIObject>& star : _Star) hide(star);
}

void GameController::StartNewQuestion() {
    // The question still open closes first: no card may score against it any more.
    _IsWaitingAnswerQuestion = false;
    // questionRoutine empties this handle before it calls here, so it does not stop itself; a call
    // from outside does stop the open question's routine.
    if (_StartNewQuestionRoutine) stopRoutine(_StartNewQuestionRoutine);
    _StartNewQuestionRoutine = {};
    hide(_UIAnswerTrue);
    hide(_UIAnswerFalse);

    // The count drops before it is tested. From 20, the first call leaves 19 and asks, the
    // nineteenth leaves 1 and asks, and the twentieth leaves 0 and ends the game.
    _NumQuestion -= 1;
    if (_NumQuestion <= 0) {
        EndGame();
        return;
    }
    if (!_QuestionsData || _QuestionsData->empty()) {
        log().error("GameController: the question set is empty; the game ends");
        EndGame();
        return;
    }
    setImageDebug(false);
    GetNewQuestion();
    _IsSkipAnswer = false;
    _StartNewQuestionRoutine = startRoutine(questionRoutine(), "StartNewQuestion");
}

void GameController::showQuestionText(engine::Text& label, const std::string& text, const std::string& language) {
    if (!isRightToLeftLanguage(language)) {
        label.text = text;
        return;
    }
    // Right-to-left texts go into display order broken into the label's lines here: broken by the
    // label itself, their lines would come out in reverse order.
    const engine::RectTransform* rect = label.getComponent<engine::RectTransform>();
    // Without a rectangle there is no width to break at, so the text is only put into display
    // order.
    if (!rect) {
        label.text = engine().service<engine::RtlShaper>().convert(text);
        return;
    }
    // Measured in the label's own units, with the font the renderer draws these scripts in.
    const engine::TextStyle style{"DejaVuSans", label.fontSize};
    // Lines are broken at 95 percent of the label's width, for example at 380 for a width of 400,
    // which leaves some slack at the edge.
    label.text = engine().service<engine::RtlShaper>().convertWithWordWrap(text, rect->rect().width * .95f, style);
}

void GameController::GetNewQuestion() {
    std::vector<QuestionData>& set = *_QuestionsData;
    engine::Random& random = engine().random();
    const int count = static_cast<int>(set.size());
    std::size_t index = static_cast<std::size_t>(random.range(0, count));
    // At most five draws in all. The fifth is accepted even if it was shown before, so the loop
    // ends when every question has been used, and a question can come up again.
    for (int draw = 1; draw < draws && set[index].HasShown; ++draw)
        index = static_cast<std::size_t>(random.range(0, count));

    QuestionData& question = set[index];
    question.HasShown = true;
    _CurrentQuestion = question;
    if (_UIQuestionImage) _UIQuestionImage->sprite = question.Image;
    const std::string language = currentLanguage(engine().prefs());
    if (engine::Text* clue = _UIQuestionClueText.get()) showQuestionText(*clue, question.Name, language);
    if (engine::Text* description = _UIQuestionDescriptionText.get()) {
        if (language == "korean") description->fontSize = koreanQuestionSize;
        showQuestionText(*description, question.Description, language);
    }
}

engine::Routine GameController::questionRoutine() {
    bool noticeShown = false;
    // The list empties through RemoveThisFromArea as cards leave, so it is checked again each
    // frame.
    while (!_AnswerData.empty()) {
        if (!noticeShown) show(_UIPleaseCleanArea);
        noticeShown = true;
        co_await engine::nextFrame();
    }
    hide(_UIPleaseCleanArea);
    // Until this is set, AnswerQuestion only records a card and returns false.
    _IsWaitingAnswerQuestion = true;
    setImageDebug(true);
    show(_UIButtonSkip);

    while (_IsWaitingAnswerQuestion) co_await engine::nextFrame();

    hide(_UIButtonSkip);
    setImageDebug(false);
    // scorePoints and SkipQuestion both end the wait above; _IsSkipAnswer tells them apart, and
    // only a right answer is counted and given its feedback time.
    if (!_IsSkipAnswer) {
        _NumTrueAnswer += 1;
        ShowAnswerIcon(true);
        co_await engine::seconds(feedbackSeconds);
    }
    hide(_UIAnswerTrue);
    // A wrong card's panel can still be up when the question is skipped, so both panels are
    // hidden.
    hide(_UIAnswerFalse);
    lightStars();
    _StartNewQuestionRoutine = {};  // this routine ends here: the next question starts its own
    StartNewQuestion();
}

int GameController::litStars(int trueAnswers, int questions, int stars) {
    if (stars <= 0) return 0;
    // With 20 questions and 5 stars, per is 4, and 9 right answers give 2.25, cut to 2 stars. With
    // 3 questions and 5 stars the division gives 0, which is raised to 1 so the next line does not
    // divide by zero.
    const int per = std::max(1, questions / stars);
    return std::clamp(static_cast<int>(static_cast<double>(trueAnswers) / per), 0, stars);
}

void GameController::lightStars() {
    const int lit = litStars(_NumTrueAnswer, _DefaultNumQuestion, static_cast<int>(_Star.size()));
    for (int i = 0; i < lit; ++i) {
        const engine::Ref<BasicUIObject>& star = _Star[static_cast<std::size_t>(i)];
        // A star already lit keeps shining; its transition is not started again.
        if (BasicUIObject* s = star.get(); s && !s->gameObject().activeSelf()) s->Activate();
    }
}

bool GameController::AnswerQuestion(const std::string& answer, std::int32_t playerID) {
    // Name and player together identify a card, so the same card reported twice is listed once,
    // and removing one entry is enough to clear it.
    const bool inArea = std::any_of(_AnswerData.begin(), _AnswerData.end(),
                                    [&](const AnswerData& a) { return a.Name == answer && a.Player == playerID; });
    if (!inArea) {
        _AnswerData.push_back({answer, playerID});
        rebuildAreaText();
    }
    // The card is recorded before this test because questionRoutine must see cards that lie in the
    // area between questions.
    if (!_IsWaitingAnswerQuestion) return false;

    const bool right = answer == _CurrentQuestion.Answer;
    // A right answer's icon is left to questionRoutine, which wakes once the question closes.
    // After a wrong one the routine keeps waiting, so the icon is shown here.
    if (right) {
        scorePoints();
    } else {
        ShowAnswerIcon(false);
    }
    // The event carries the expected answer, not the card shown, followed by whether the card
    // matched it.
    if (FirebaseAnalyticModule* a = analytics())
        a->AnalyticsSelectObjectARAnimalDetectiveMode(_CurrentQuestion.Answer + "_" + (right ? "True" : "False"));
    return right;
}

void GameController::RemoveThisFromArea(const std::string& name, std::int32_t playerID) {
    const auto it = std::find_if(_AnswerData.begin(), _AnswerData.end(),
                                 [&](const AnswerData& a) { return a.Name == name && a.Player == playerID; });
    if (it != _AnswerData.end()) _AnswerData.erase(it);
    rebuildAreaText();
}

void GameController::rebuildAreaText() {
    engine::Text* text = _UITextDebug.get();
    if (!text) return;
    text->text.clear();
    for (const AnswerData& a : _AnswerData) text->text += a.Name + " - " + std::to_string(a.Player) + "\n";
}

void GameController::setImageDebug(bool shown) {
    if (engine::Image* image = _UIImageDebug.get()) image->gameObject().setActive(shown);
}

void GameController::scorePoints() {
    // Clearing the skip flag makes questionRoutine treat the closing question as answered right,
    // even if a skip was pressed earlier.
    _IsSkipAnswer = false;
    _IsWaitingAnswerQuestion = false;
    if (GameScore* score = GameScore::Instance.get()) score->UpdateScore(_ScorePerQuestion);
}

void GameController::ShowAnswerIcon(bool isTrue) {
    if (engine::AudioSource* sound = (isTrue ? _SoundTrue : _SoundFalse).get()) sound->play();
    if (isTrue) {
        show(_UIAnswerTrue);
        hide(_UIAnswerFalse);
    } else {
        hide(_UIAnswerTrue);
        show(_UIAnswerFalse);
    }
}

void GameController::SkipQuestion() {
    _IsSkipAnswer = true;
    _IsWaitingAnswerQuestion = false;
}

// Scores like a right card but leaves the answer area and analytics alone; the count and the icon
// follow from questionRoutine.
void GameController::AnswerTrue() { scorePoints(); }

// Abandons the open question without counting it and moves straight on to the next.
void GameController::EndQuestion() { StartNewQuestion(); }

void GameController::EndGame() {
    if (_UIScoreText && GameScore::Instance) _UIScoreText->text = std::to_string(GameScore::Instance->Score);
    show(_UIEndGame);
}

}  // namespace faunix
