#pragma once
// CallEnvelopes: what a call looks like in frequency over time, for the sheet and for telling calls
// apart.
//
//   spectrogram        power in dB per frame (Hann window of `size` samples, every `hop`), per
//                      FFT bin up to half the rate
//   spectralEnvelope   the call's envelope over time: mean power in `envelopeBands` bands spaced
//                      evenly on the mel scale from 60 Hz to 16 kHz, in steps of 75 ms over the
//                      first 3 s (a shorter call is silent after its end), in dB, nothing below
//                      -90 dB
//   envelopeDistance   the mean absolute difference of two envelopes over all their steps and
//                      bands, in dB. Calls that differ only in a few hertz of pitch come out near
//                      0, and short plain tones of any pitch a dB or two apart (their power sits
//                      in one band for a few steps); calls of different sources, spectra or
//                      timing several dB apart.

#include <span>
#include <vector>

namespace faunix::sounds {

struct Spectrogram {
    int frames = 0;
    int bins = 0;
    float binHz = 0;
    float hopSeconds = 0;
    std::vector<float> db;  // frames x bins, frame after frame

    float at(int frame, int bin) const {
        return db[static_cast<std::size_t>(frame) * static_cast<std::size_t>(bins) + static_cast<std::size_t>(bin)];
    }
};

Spectrogram spectrogram(std::span<const float> samples, int rate, int size = 2048, int hop = 256);

// The mel scale: perceived pitch distance, near linear below 1 kHz and logarithmic above.
float melOfHz(float hz);
float hzOfMel(float mel);

inline constexpr int envelopeBands = 24;
inline constexpr int envelopeSteps = 40;
inline constexpr float envelopeFloorDb = -90;

// envelopeSteps x envelopeBands values, step after step.
std::vector<float> spectralEnvelope(std::span<const float> samples, int rate);
float envelopeDistance(const std::vector<float>& a, const std::vector<float>& b);

// Two calls closer than this are alike.
inline constexpr float alikeBelowDb = 4;

}  // namespace faunix::sounds
