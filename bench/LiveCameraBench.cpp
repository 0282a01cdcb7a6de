// What a live camera costs: the main AR scene drawn at 1280x720 on two llvmpipe threads (as
// `faunix play` draws its window) with the card video "table" (five cards under a still camera)
// as the camera, recognised on the camera tracker's worker as in `faunix play`, run in real time
// (60 engine frames a second, paced by the wall clock) for ten seconds. The counters are the
// process's CPU time (every thread: drawing, decoding, recognising) per camera picture delivered,
// and as a share of one core (100 = one core kept busy), beside the same run without a camera.
// The video comes from `cmake --build build --target card_video`.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>

#include "BenchSupport.h"
#include "app/App.h"
#include "platform/ar/CameraTracker.h"
#include "platform/core/CameraFrame.h"
#include "platform/core/Engine.h"
#include "platform/media/VideoCamera.h"

namespace {

namespace fs = std::filesystem;

void liveCameraCpu(benchmark::State& state) {
    const bool withCamera = state.range(0) != 0;
    const fs::path video = fs::path(FAUNIX_BINARY_DIR) / "card-video" / "table.avi";
    if (withCamera && !fs::exists(video)) {
        state.SkipWithError("no card video: cmake --build build --target card_video");
        return;
    }
    constexpr int frames = 600;  // ten seconds at 60 frames a second
    for (auto _ : state) {
        bench::DrawnMainScene run;
        engine::CameraTracker& tracker = run.e.service<engine::CameraTracker>();
        engine::VideoCamera& camera = run.e.service<engine::VideoCamera>();
        if (withCamera) {
            const fs::path datasets = faunix::App::defaultAssetsFolder() / "StreamingAssets" / "Vuforia";
            std::string error;
            for (const char* name : {"Faunix.xml", "marker_educard181214.xml"})
                if (!tracker.loadDataset(datasets / name, &error)) {
                    state.SkipWithError(error.c_str());
                    return;
                }
            tracker.setRecognitionOnWorker(true);
            camera.setLooping(true);
            if (!camera.play(video, &error)) {
                state.SkipWithError(error.c_str());
                return;
            }
        }
        const engine::CameraFrame& pictures = run.e.service<engine::CameraFrame>();
        const std::uint64_t deliveredBefore = pictures.sequence();
        const double cpuBefore = bench::processSeconds();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 1; i <= frames; ++i) {
            run.e.step();
            std::this_thread::sleep_until(start + std::chrono::microseconds(i * 1000000LL / 60));
        }
        const double cpu = bench::processSeconds() - cpuBefore;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const std::uint64_t delivered = pictures.sequence() - deliveredBefore;  // across the loops
        state.counters["cpu_percent"] = cpu / wall * 100;
        state.counters["camera_frames"] = static_cast<double>(delivered);
        if (delivered > 0) state.counters["cpu_ms/camera_frame"] = cpu * 1000 / static_cast<double>(delivered);
        tracker.setRecognitionOnWorker(false);
        camera.stop();
    }
}
BENCHMARK(liveCameraCpu)->ArgName("camera")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
