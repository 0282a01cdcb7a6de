#pragma once
// What the benchmarks share: a count of heap allocations (the whole program's operator new is
// replaced in BenchSupport.cpp), the engine's idle scene of many objects, and a clock of the
// thread's own CPU time, so that figures taken on a busy machine count only this thread's work.

#include <cstdint>
#include <memory>

namespace engine {
class Engine;
}

namespace bench {

// Heap allocations made so far by the whole program.
long long allocationCount();

// An engine whose active scene holds `objects` objects, each with a component that updates and
// late-updates; started and run for a few frames.
std::unique_ptr<engine::Engine> idleEngine(int objects);

// CPU time used by the calling thread, in seconds.
double threadSeconds();

}  // namespace bench
