/*
 * Measures mono clips for the call synthesiser: libebur128 gives the loudness and a plain scan
 * gives the peak. Failures are reported as -infinity, the same as silence, so callers need one
 * finiteness test.
 */
#include "sounds/Loudness.h"

#include <ebur128.h>

#include <cmath>
#include <limits>
#include <memory>

namespace faunix::sounds {

double integratedLoudness(std::span<const float> samples, int rate) {
    constexpr double silent = -std::numeric_limits<double>::infinity();
    if (samples.empty() || rate <= 0) return silent;
    // ebur128_destroy takes the address of a pointer, so the deleter passes that of its own copy.
    // The state is freed on each return path.
    std::unique_ptr<ebur128_state, void (*)(ebur128_state*)> state(
        ebur128_init(1, static_cast<unsigned long>(rate), EBUR128_MODE_I),
        [](ebur128_state* s) { ebur128_destroy(&s); });
    if (!state) return silent;
    if (ebur128_add_frames_float(state.get(), samples.data(), samples.size()) != EBUR128_SUCCESS) return silent;
    double loudness = silent;
    if (ebur128_loudness_global(state.get(), &loudness) != EBUR128_SUCCESS) return silent;
    return std::isfinite(loudness) ? loudness : silent;
}

float samplePeak(std::span<const float> samples) {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

}  // namespace faunix::sounds
