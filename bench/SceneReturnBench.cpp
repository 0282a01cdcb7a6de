// Coming back to the AR scene from another screen, drawn headless: the wall time from asking for
// the main scene until its third frame has been drawn (built, started, the first pictures of the
// scene on the screen), on the first entry of the run and on five returns from the quiz. The
// counters are the first entry, the median return (milliseconds) and return over first entry.
// Waits the scenes schedule (the loading overlay's seconds) are engine time and not in these.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "BenchSupport.h"
#include "app/App.h"
#include "app/Scenes.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "shell/SceneNames.h"

namespace {

namespace fs = std::filesystem;

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Wall seconds from asking for `scene` until its third frame is drawn.
double enter(engine::Engine& e, const char* scene) {
    const double t0 = wallSeconds();
    e.scenes().loadScene(scene);
    e.runFrames(3);
    return wallSeconds() - t0;
}

void returnToArScene(benchmark::State& state) {
    const fs::path persistent = fs::temp_directory_path() / ("faunix-return-bench-" + std::to_string(::getpid()));
    fs::create_directories(persistent);
    double first = 0;
    std::vector<double> returns;
    for (auto _ : state) {
        engine::Engine e;
        bench::startGraphics(e, 1280, 720);
        e.application().persistentDataPath = persistent.string();
        e.application().streamingAssetsPath = (faunix::App::defaultAssetsFolder() / "StreamingAssets").string();
        registerScenes(e.scenes());
        first = enter(e, mainSceneName);
        e.runFor(3.5);
        for (int i = 0; i < 5; ++i) {
            enter(e, quizSceneName);
            e.runFor(1);
            returns.push_back(enter(e, mainSceneName));
            e.runFor(1);
        }
    }
    std::sort(returns.begin(), returns.end());
    const double back = returns.empty() ? 0 : returns[returns.size() / 2];
    state.counters["first_ms"] = first * 1e3;
    state.counters["return_ms"] = back * 1e3;
    state.counters["return/first"] = first > 0 ? back / first : 0;
    std::error_code ignored;
    fs::remove_all(persistent, ignored);
}
BENCHMARK(returnToArScene)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
