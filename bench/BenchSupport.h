#pragma once
// What the benchmarks share: a count of heap allocations (the whole program's operator new is
// replaced in BenchSupport.cpp), the engine's idle scene of many objects, and a clock of the
// thread's own CPU time, so that figures taken on a busy machine count only this thread's work.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/core/CameraFrame.h"
#include "platform/core/Engine.h"

namespace engine {
class Graphics;
}

namespace bench {

// For instruction counts under `valgrind --tool=callgrind`, where a timed run would take hours:
// with FAUNIX_BENCH_ITERATIONS=N in the environment, the frame benchmarks that take these
// (->Apply(bench::fixedOrMinTime2)) run exactly N iterations; without it, at least the given
// seconds (or Google Benchmark's default).
void fixedOrDefault(benchmark::internal::Benchmark* b);
void fixedOrMinTime2(benchmark::internal::Benchmark* b);
void fixedOrMinTime3(benchmark::internal::Benchmark* b);

// Heap allocations made so far by the whole program.
long long allocationCount();

// An engine whose active scene holds `objects` objects, each with a component that updates and
// late-updates; started and run for a few frames.
std::unique_ptr<engine::Engine> idleEngine(int objects);

// Opens the main AR scene on `engine` with the package's streaming assets and `persistent` (made
// if missing) as the persistent folder, and runs its first frames.
void openMainScene(engine::Engine& engine, const std::filesystem::path& persistent);

// CPU time used by the calling thread, in seconds; by the whole process (every thread).
double threadSeconds();
double processSeconds();

// Starts headless drawing at the given screen size (llvmpipe on two threads unless LP_NUM_THREADS
// says otherwise).
engine::Graphics& startGraphics(engine::Engine& e, int width = 1280, int height = 720);

// The main scene drawn headless on a screen of width x height: five cards found, a camera frame of
// pictureWidth x pictureHeight that changes every frame, the loading overlay gone and every model
// and glyph loaded.
struct DrawnMainScene {
    explicit DrawnMainScene(int width = 1280, int height = 720, int pictureWidth = 1280, int pictureHeight = 720);
    ~DrawnMainScene();
    void newCameraFrame();

    std::filesystem::path persistent;
    engine::Engine e;
    engine::Graphics& graphics;
    engine::CameraPicture picture;
    int pictureWidth, pictureHeight;
};

}  // namespace bench
