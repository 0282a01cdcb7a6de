#pragma once
// Engine time. The engine owns one Time and steps it once per frame; nothing in the app reads the
// wall clock except through it.

#include <cstdint>

namespace engine {

struct Time {
    double time = 0;                // seconds since the engine started, at the start of this frame
    float deltaTime = 0;            // seconds since the previous frame
    std::int64_t frameCount = 0;    // frames started so far (the first frame is 1)
    float fixedDeltaTime = 0.02f;   // length of one fixed (physics) step
    double unixStart = 1767225600;  // UTC seconds at time 0 (settable, for dated content)

    // UTC "now" in seconds since 1970, as the app sees it.
    double utcNow() const { return unixStart + time; }
};

}  // namespace engine
