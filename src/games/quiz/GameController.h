#pragma once
// GameController: the animal detective quiz. Each question shows a picture, a clue and a question;
// the child answers by showing an animal card, whose ObjectItem puts its answer into the area.
//
// A game (StartGame) asks _DefaultNumQuestion - 1 questions (19 by default) and scores
// _ScorePerQuestion per right answer; the score line starts at 0 of the questions asked times the
// points. Each question runs a routine: while a card lies in the answer area the clear-the-area
// notice shows (brought in once per wait); then the question opens (skip control shown) until it
// is answered right or skipped; a right answer counts, plays its sound and shows its panel for
// 2 seconds; then both answer panels go, the stars are lit and the next question starts. A wrong
// card plays the other sound and shows its panel while the question stays open.
//
// Stars: per = _DefaultNumQuestion / stars (at least 1); _NumTrueAnswer / per of them are lit (at
// most all). A new StartGame begins again from _DefaultNumQuestion and hides the end panel;
// starting a question closes the open one first. An empty question set ends the game (logged).
// The clue and the question of a right-to-left language are shown in display order, broken into
// lines as wide as their labels.

#include <cstdint>
#include <string>
#include <vector>

#include "games/quiz/QuestionController.h"
#include "games/quiz/QuestionData.h"
#include "platform/core/Actions.h"
#include "platform/core/ClassInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {
class AudioSource;
class Image;
class Text;
}  // namespace engine

namespace faunix {

class BasicUIObject;

class GameController : public engine::Component {
    ENGINE_COMPONENT(GameController)

public:
    static engine::ClassInstance<GameController> Instance;

    static constexpr float feedbackSeconds = 2;
    static constexpr int koreanQuestionSize = 18;
    static constexpr int draws = 5;

    std::string _GradeLevel;
    std::int32_t _NumQuestion = 20;
    std::int32_t _DefaultNumQuestion = 20;
    std::int32_t _ScorePerQuestion = 10;
    std::int32_t _NumTrueAnswer = 0;
    bool _IsSkipAnswer = false;
    QuestionData _CurrentQuestion;
    QuestionController::QuestionSet _QuestionsData;
    GradeData _CurrentGrade;
    std::vector<GradeData> _GradeData;
    std::vector<AnswerData> _AnswerData;
    engine::RoutineHandle _StartNewQuestionRoutine;
    bool _IsWaitingAnswerQuestion = false;

    engine::Ref<engine::Image> _UIQuestionImage;
    engine::Ref<engine::Text> _UIQuestionClueText;
    engine::Ref<engine::Text> _UIQuestionDescriptionText;
    engine::Ref<engine::Text> _UIScoreText;
    engine::Ref<BasicUIObject> _UIAnswerTrue;
    engine::Ref<BasicUIObject> _UIAnswerFalse;
    engine::Ref<BasicUIObject> _UIPleaseCleanArea;
    engine::Ref<BasicUIObject> _UIStartGame;
    engine::Ref<BasicUIObject> _UIEndGame;
    engine::Ref<BasicUIObject> _UIButtonSkip;
    engine::Ref<engine::AudioSource> _SoundTrue;
    engine::Ref<engine::AudioSource> _SoundFalse;
    engine::Ref<engine::Text> _UITextDebug;
    engine::Ref<engine::Image> _UIImageDebug;
    std::vector<engine::Ref<BasicUIObject>> _Star;
    engine::Ref<QuestionController> _QuestionController;

    void awake() override { Instance = *this; }
    void start() override;

    void StartGame();
    bool AnswerQuestion(const std::string& answer, std::int32_t playerID);
    void RemoveThisFromArea(const std::string& name, std::int32_t playerID);
    void SkipQuestion();
    void AnswerTrue();
    void EndQuestion();
    void EndGame();
    void ShowAnswerIcon(bool isTrue);

    // Stars lit for `trueAnswers` right answers out of `questions`, with `stars` stars.
    static int litStars(int trueAnswers, int questions, int stars);

private:
    void SetGrade();
    void StartNewQuestion();
    void GetNewQuestion();
    // Puts a question's text on its label; in a right-to-left language in display order, broken
    // into the label's lines.
    void showQuestionText(engine::Text& label, const std::string& text, const std::string& language);
    engine::Routine questionRoutine();
    void lightStars();
    void rebuildAreaText();
    void setImageDebug(bool shown);
    void scorePoints();
};

}  // namespace faunix
