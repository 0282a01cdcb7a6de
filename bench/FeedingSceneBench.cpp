// Frame cost of the feeding AR scene with every card found: the animals walking to their food or
// eating it, the frog at its mosquitoes, the chaser running; and the heap allocations per frame
// (counted by the program's operator new).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "BenchSupport.h"
#include "app/App.h"
#include "app/scenes/FeedingScenes.h"
#include "platform/ar/ImageTargetTracker.h"
#include "platform/core/Engine.h"
#include "platform/io/Prefs.h"

namespace {

namespace fs = std::filesystem;

struct FeedingSceneRun {
    fs::path persistent;
    engine::Engine e;

    FeedingSceneRun() {
        persistent = fs::temp_directory_path() / ("faunix-feeding-bench-" + std::to_string(::getpid()));
        fs::create_directories(persistent);
        e.application().persistentDataPath = persistent.string();
        e.application().streamingAssetsPath = (faunix::App::defaultAssetsFolder() / "StreamingAssets").string();
        e.prefs().setString("Language", "english");
        e.scenes().add("CardBoardPlusNewAnimalFeeding", buildFeedingScene);
        e.scenes().loadScene("CardBoardPlusNewAnimalFeeding");
        e.runFrames(5);
        auto& tracker = e.service<engine::ImageTargetTracker>();
        for (const engine::TargetState& target : tracker.targets()) tracker.report(target.name, true);
        e.runFor(4);  // the animals on their way or eating, every queued sound started
    }
    ~FeedingSceneRun() {
        std::error_code ignored;
        fs::remove_all(persistent, ignored);
    }
};

void feedingSceneEveryCardFrame(benchmark::State& state) {
    FeedingSceneRun run;
    const long long before = bench::allocationCount();
    long long frames = 0;
    for (auto _ : state) {
        run.e.step();
        ++frames;
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(bench::allocationCount() - before) /
                                                            static_cast<double>(frames ? frames : 1));
}
BENCHMARK(feedingSceneEveryCardFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
