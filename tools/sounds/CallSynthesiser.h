#pragma once
// CallSynthesiser: turns a CallRecipe into mono samples, finished for the app: no DC, silent ends,
// integrated loudness at about -16 LUFS (EBU R128) and no sample above -1 dBFS.
//
// Each layer is rendered as its source (CallRecipe.h), filtered, brought to a common level (voice,
// noise and glide layers by their RMS, pulse and bell layers by their peak), shaped by its level
// contour and added at its gain. Finishing then takes out DC (a 20 Hz high-pass and the mean),
// fades the first 10 ms in and the last 30 ms out, sets the loudness and, where the call's peaks
// would pass the ceiling, lowers them with a smooth look-ahead limiter before measuring again.
// The same recipe always gives the same samples: all noise comes from the engine's seeded random.

#include <span>
#include <vector>

#include "sounds/CallRecipe.h"

namespace faunix::sounds {

inline constexpr int callRate = 44100;
inline constexpr double targetLoudness = -16.0;  // LUFS
inline constexpr float peakCeiling = 0.891f;     // -1 dBFS

// The layers mixed, before finishing.
std::vector<float> renderCall(const CallRecipe& recipe, int rate = callRate);
// Finishes samples in place (see above). Silence stays silence.
void finishCall(std::vector<float>& samples, int rate = callRate);
// renderCall, then finishCall.
std::vector<float> synthesise(const CallRecipe& recipe, int rate = callRate);

}  // namespace faunix::sounds
