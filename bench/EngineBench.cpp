// Frame cost of the engine layer: an idle scene of many objects, and many routines resuming.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/Routine.h"

namespace {

// Steps a prepared engine once per iteration and reports the heap allocations per frame beside the
// time. One benchmark passes its argument to the idle engine; the other starts that many
// coroutines on a single component. These never finish, so the load stays the same from frame to
// frame. Setup comes before the allocation count is first read, which keeps it out of the figure.
class Waiter : public engine::Component {
public:
    engine::Routine loop() {
        for (;;) co_await engine::nextFrame();
    }
};

void idleFrame(benchmark::State& state) {
    const auto e = bench::idleEngine(static_cast<int>(state.range(0)));
    long long before = bench::allocationCount();
    for (auto _ : state) e->step();
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(bench::allocationCount() - before) /
                                                        static_cast<double>(state.iterations()));
}
BENCHMARK(idleFrame)->Arg(2000)->Unit(benchmark::kMicrosecond)->Apply(bench::fixedOrDefault);

void routinesOneFrame(benchmark::State& state) {
    engine::Engine e;
    Waiter* w = nullptr;
    {
        engine::Engine::BuildScope scope(e);
        w = &e.activeScene().createObject("w").addComponent<Waiter>();
    }
    e.step();
    for (int i = 0; i < state.range(0); ++i) w->startRoutine(w->loop());
    // Lets the newly started routines go through two frames first, so start-up work is neither
    // timed nor counted.
    e.runFrames(2);
    long long before = bench::allocationCount();
    for (auto _ : state) e.step();
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(bench::allocationCount() - before) /
                                                        static_cast<double>(state.iterations()));
}
BENCHMARK(routinesOneFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
