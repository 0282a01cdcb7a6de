// Frame cost of the main AR scene with every card target and component in place: nothing tracked,
// and five cards shown with their sounds playing; and the English title load of the catalogue.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/App.h"
#include "app/scenes/MainScene.h"
#include "catalogue/MainDataAnimal.h"
#include "platform/Engine.h"
#include "platform/ImageTargetTracker.h"

namespace {

namespace fs = std::filesystem;

// The main scene on the bundled content, loaded and started, with a persistent folder of its own.
struct MainSceneRun {
    fs::path persistent;
    engine::Engine e;

    MainSceneRun() {
        persistent = fs::temp_directory_path() / ("faunix-mainscene-bench-" + std::to_string(::getpid()));
        fs::create_directories(persistent);
        e.application().persistentDataPath = persistent.string();
        e.application().streamingAssetsPath = (faunix::App::defaultAssetsFolder() / "StreamingAssets").string();
        e.scenes().add("CardBoardPlusNewAnimal", buildMainScene);
        e.scenes().loadScene("CardBoardPlusNewAnimal");
        e.runFrames(5);
    }
    ~MainSceneRun() {
        std::error_code ignored;
        fs::remove_all(persistent, ignored);
    }
};

void mainSceneIdleFrame(benchmark::State& state) {
    MainSceneRun run;
    for (auto _ : state) run.e.step();
}
BENCHMARK(mainSceneIdleFrame)->Unit(benchmark::kMicrosecond);

void mainSceneFiveCardsFrame(benchmark::State& state) {
    MainSceneRun run;
    auto& tracker = run.e.service<engine::ImageTargetTracker>();
    for (const char* card : {"Ant", "Lion", "EduDog", "EduWhale", "Orca"}) tracker.report(card, true);
    run.e.runFor(1.5);  // past the queued sounds: every animal's loop is playing
    for (auto _ : state) run.e.step();
}
BENCHMARK(mainSceneFiveCardsFrame)->Unit(benchmark::kMicrosecond);

void getlistAnimalEnglish(benchmark::State& state) {
    MainSceneRun run;
    faunix::MainDataAnimal& data = faunix::MainDataAnimal::current.require();
    for (auto _ : state) data.getlistAnimal();
}
BENCHMARK(getlistAnimalEnglish)->Unit(benchmark::kMicrosecond);

}  // namespace
