// The animal quiz on the bundled content: a frame with its 26 cards, a question open and the
// countdown running; and loading a language's clues and questions into the question set.

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "app/App.h"
#include "app/scenes/NavigationScenes.h"
#include "games/quiz/GameController.h"
#include "games/quiz/GameTimer.h"
#include "games/quiz/QuestionController.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/io/Prefs.h"

namespace {

// Builds the quiz in an engine of its own. The resource folder and the language must be set before
// the scene is loaded, since its objects may read both as they start. The game pointer is taken
// from the singleton after two frames and is meant for use only while this screen lives.
struct QuizScreen {
    engine::Engine e;
    faunix::GameController* game = nullptr;

    explicit QuizScreen(const char* language = "english") {
        e.service<engine::Resources>().setRoot(faunix::App::defaultAssetsFolder() / "Resources");
        e.prefs().setString("Language", language);
        e.scenes().add(quizSceneName, buildQuizScene);
        e.scenes().loadScene(quizSceneName);
        e.runFrames(2);
        game = faunix::GameController::Instance.get();
    }
};

void BM_QuizFrameWithAQuestionOpen(benchmark::State& state) {
    QuizScreen s;
    // The countdown keeps running through every measured frame.
    faunix::GameTimer::Instance->GameTime = 1'000'000'000;
    s.game->StartGame();
    s.e.runFor(1);
    // Once an error is set the measured loop runs no iterations, so no return is needed.
    if (!s.game->_IsWaitingAnswerQuestion) state.SkipWithError("no question is open");
    // Counted from here so that building the screen and opening the question stay out of the
    // average; 50 allocations over 100 frames would show as 0.5.
    const long long before = bench::allocationCount();
    for (auto _ : state) s.e.step();
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(bench::allocationCount() - before) /
                                                        static_cast<double>(state.iterations()));
    // Checked again afterwards, because frames stepped with the question closed or the time used
    // up would be a different workload.
    if (!s.game->_IsWaitingAnswerQuestion) state.SkipWithError("the question closed");
    if (faunix::GameTimer::Instance->_Time <= 0) state.SkipWithError("the countdown ended");
}
BENCHMARK(BM_QuizFrameWithAQuestionOpen)->Unit(benchmark::kMicrosecond);

void BM_LoadQuestionTexts(benchmark::State& state) {
    QuizScreen s(state.range(0) ? "korean" : "english");
    faunix::QuestionController& questions = *s.game->_QuestionController;
    // The same controller is loaded again and again, with nothing reset between the passes.
    for (auto _ : state) questions.GetLang();
    state.SetLabel(state.range(0) ? "korean" : "english");
}
BENCHMARK(BM_LoadQuestionTexts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
