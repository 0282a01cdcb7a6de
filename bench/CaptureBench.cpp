// Capture costs on the main scene drawn headless (five animals on their cards, the camera frame
// behind, the whole interface):
//   mainSceneFrame/recording:0|1|2   a 60 fps frame at 1280x720 without and with a 1280x720, 30 fps
//       recording of the AR camera (1) or of the whole screen (2, the demo video). The CPU column
//       is the main thread's; "cpu/frame" counts every thread of the process (drawing, the
//       read-back, conversion and encoding on the writer's worker); run pinned to one core
//       (taskset -c N) the wall time per frame holds all of it too.
//   encoder1280x720   the writer alone: frames it converts and encodes per second of its time
//       (the test pictures are drawn on the calling thread; that time is left out).
//   photoFrame1920x1080/photo:0|1   a frame at 1920x1080 without and with a photo taken at its
//       end (the screen's read-back and the gallery request; the PNG is encoded on the gallery's
//       worker).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <time.h>
#include <unistd.h>

#include "BenchSupport.h"
#include "capture/CaptureAndScreenRecordManagerRev.h"
#include "platform/core/Engine.h"
#include "platform/media/Gallery.h"
#include "platform/media/MediaRecorder.h"
#include "platform/media/Mp4Writer.h"
#include "platform/render/Graphics.h"
#include "platform/world/Camera.h"

namespace {

namespace fs = std::filesystem;

double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void mainSceneFrame(benchmark::State& state) {
    const bool recording = state.range(0) != 0;  // 1: the AR camera's picture, 2: the whole screen
    bench::DrawnMainScene run;
    const fs::path file = run.persistent / "bench.mp4";
    std::unique_ptr<engine::MediaRecorder> recorder;
    if (recording) {
        recorder = std::make_unique<engine::MediaRecorder>(run.e, engine::VideoSettings{}, file);
        std::string error;
        if (!recorder->start(&error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        if (state.range(0) == 2)
            recorder->attachScreen();
        else
            recorder->attachCamera(*engine::Camera::main(run.e));
    }
    const double cpuBefore = bench::processSeconds();
    for (auto _ : state) {
        run.newCameraFrame();
        run.e.step();
        if (recorder) recorder->captureFrame();
        run.graphics.finish();
    }
    if (recorder) {
        recorder->finishWriting();  // the queued frames are encoded before the time is read
        while (!recorder->finished()) run.e.step();
    }
    const double cpu = bench::processSeconds() - cpuBefore;
    state.counters["cpu/frame_ms"] = cpu * 1000 / static_cast<double>(state.iterations());
    if (recorder) state.counters["videoFrames"] = static_cast<double>(recorder->videoFrames());
}
BENCHMARK(mainSceneFrame)
    ->ArgName("recording")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Apply(bench::fixedOrMinTime3);

void encoder1280x720(benchmark::State& state) {
    const fs::path file = fs::temp_directory_path() / ("faunix-encoder-bench-" + std::to_string(::getpid()) + ".mp4");
    engine::VideoSettings settings;
    settings.audio = false;
    std::vector<std::uint8_t> picture(1280 * 720 * 4);
    std::int64_t frames = 0;
    double seconds = 0;
    for (auto _ : state) {
        std::string error;
        auto writer = engine::Mp4Writer::open(file, settings, &error);
        if (!writer) {
            state.SkipWithError(error.c_str());
            return;
        }
        const double before = bench::processSeconds();
        double filling = 0;  // drawing the test pictures is not the writer's work
        for (int i = 0; i < 90; ++i) {
            const double fillStart = threadSeconds();
            // A moving gradient, so the encoder has motion to code.
            for (std::size_t p = 0; p < picture.size(); p += 4) {
                const auto x = static_cast<std::uint8_t>((p / 4 + static_cast<std::size_t>(i) * 7) & 255);
                picture[p] = x;
                picture[p + 1] = static_cast<std::uint8_t>(255 - x);
                picture[p + 2] = 90;
                picture[p + 3] = 255;
            }
            filling += threadSeconds() - fillStart;
            writer->addFrame(picture, 1280, 720);
        }
        writer->finish();
        writer->wait();
        seconds += bench::processSeconds() - before - filling;
        frames += 90;
    }
    std::error_code ignored;
    fs::remove(file, ignored);
    state.counters["encodedFps"] = static_cast<double>(frames) / seconds;
}
BENCHMARK(encoder1280x720)->Unit(benchmark::kMillisecond)->Iterations(3);

void photoFrame1920x1080(benchmark::State& state) {
    const bool photo = state.range(0) != 0;
    bench::DrawnMainScene run(1920, 1080);
    auto& manager = *faunix::CaptureAndScreenRecordManagerRev::curr;
    double cpu = 0;
    for (auto _ : state) {
        const double before = bench::processSeconds();
        run.newCameraFrame();
        if (photo) manager.TakeShoot();  // the picture is taken at the end of this frame
        run.e.step();
        run.graphics.finish();
        cpu += bench::processSeconds() - before;
        if (photo) {
            state.PauseTiming();
            run.e.runFrames(2);  // the gallery's answer
            state.ResumeTiming();
        }
    }
    state.counters["cpu/frame_ms"] = cpu * 1000 / static_cast<double>(state.iterations());
}
// With a photo, a fixed count of frames: the timer stands still while the photo is encoded, so a
// minimum time would take thousands of encodes.
BENCHMARK(photoFrame1920x1080)->ArgName("photo")->Arg(0)->Unit(benchmark::kMillisecond)->Apply(bench::fixedOrMinTime2);
BENCHMARK(photoFrame1920x1080)->ArgName("photo")->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
