#pragma once
// Loudness of mono samples: integrated loudness by EBU R128 (ITU-R BS.1770 K-weighting and
// gating, measured by libebur128) and the sample peak.

#include <span>

namespace faunix::sounds {

// LUFS; -infinity for silence or for a clip too short for one 400 ms block.
double integratedLoudness(std::span<const float> samples, int rate);
// The largest absolute sample, 0 for none.
float samplePeak(std::span<const float> samples);

}  // namespace faunix::sounds
