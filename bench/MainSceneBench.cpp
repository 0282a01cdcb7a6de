// Frame cost of the main AR scene with every card target and component in place: nothing tracked,
// and five cards shown with their sounds playing; the same side by side with the engine's idle
// frame of 2,000 objects (their ratio, and the allocations of each frame); and the English title
// load of the catalogue.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "BenchSupport.h"
#include "app/App.h"
#include "app/scenes/MainScene.h"
#include "catalogue/MainDataAnimal.h"
#include "platform/ar/ImageTargetTracker.h"
#include "platform/core/Engine.h"

namespace {

namespace fs = std::filesystem;

// The main scene on the bundled content, loaded and started, with a persistent folder of its own.
struct MainSceneRun {
    fs::path persistent;
    engine::Engine e;

    MainSceneRun() {
        persistent = fs::temp_directory_path() / ("faunix-mainscene-bench-" + std::to_string(::getpid()));
        bench::openMainScene(e, persistent);
    }
    ~MainSceneRun() {
        std::error_code ignored;
        fs::remove_all(persistent, ignored);
    }
};

void showFiveCards(MainSceneRun& run) {
    auto& tracker = run.e.service<engine::ImageTargetTracker>();
    for (const char* card : {"Ant", "Lion", "EduDog", "EduWhale", "Orca"}) tracker.report(card, true);
    run.e.runFor(1.5);  // past the queued sounds: every animal's loop is playing
}

void mainSceneIdleFrame(benchmark::State& state) {
    MainSceneRun run;
    for (auto _ : state) run.e.step();
}
BENCHMARK(mainSceneIdleFrame)->Unit(benchmark::kMicrosecond)->Apply(bench::fixedOrDefault);

void mainSceneFiveCardsFrame(benchmark::State& state) {
    MainSceneRun run;
    showFiveCards(run);
    for (auto _ : state) run.e.step();
}
BENCHMARK(mainSceneFiveCardsFrame)->Unit(benchmark::kMicrosecond)->Apply(bench::fixedOrDefault);

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// One iteration is a batch of idle-engine frames followed by a batch of main-scene frames, each
// timed on this thread's CPU clock; the counters are the medians of the batches (microseconds per
// frame), main over idle, and the heap allocations per frame of each.
void frameRatio(benchmark::State& state, bool fiveCards) {
    constexpr int batch = 200;
    const auto idle = bench::idleEngine(2000);
    MainSceneRun run;
    if (fiveCards) showFiveCards(run);
    std::vector<double> idleTimes;
    std::vector<double> mainTimes;
    idleTimes.reserve(1000);
    mainTimes.reserve(1000);
    long long idleAllocations = 0;
    long long mainAllocations = 0;
    for (auto _ : state) {
        const double t0 = bench::threadSeconds();
        const long long a0 = bench::allocationCount();
        for (int i = 0; i < batch; ++i) idle->step();
        const double t1 = bench::threadSeconds();
        const long long a1 = bench::allocationCount();
        for (int i = 0; i < batch; ++i) run.e.step();
        const double t2 = bench::threadSeconds();
        const long long a2 = bench::allocationCount();
        idleAllocations += a1 - a0;
        mainAllocations += a2 - a1;
        if (idleTimes.size() < idleTimes.capacity()) {
            idleTimes.push_back((t1 - t0) / batch * 1e6);
            mainTimes.push_back((t2 - t1) / batch * 1e6);
        }
    }
    const double frames = static_cast<double>(state.iterations()) * batch;
    const double idleUs = median(idleTimes);
    const double mainUs = median(mainTimes);
    state.counters["idle2000_us"] = idleUs;
    state.counters["main_us"] = mainUs;
    state.counters["ratio"] = idleUs > 0 ? mainUs / idleUs : 0;
    state.counters["idle2000_allocs/frame"] = static_cast<double>(idleAllocations) / frames;
    state.counters["main_allocs/frame"] = static_cast<double>(mainAllocations) / frames;
}
BENCHMARK_CAPTURE(frameRatio, idleMainScene, false)->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(frameRatio, fiveCardsShown, true)->Iterations(100)->Unit(benchmark::kMillisecond);

void getlistAnimalEnglish(benchmark::State& state) {
    MainSceneRun run;
    faunix::MainDataAnimal& data = faunix::MainDataAnimal::current.require();
    for (auto _ : state) data.getlistAnimal();
}
BENCHMARK(getlistAnimalEnglish)->Unit(benchmark::kMicrosecond);

}  // namespace
