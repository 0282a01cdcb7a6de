/*
 * Turns samples into a grid of decibel levels over time and frequency, condenses the grid into a
 * fixed-size envelope, and measures how far two envelopes lie apart. spectralEnvelope runs
 * spectrogram with its default window and hop, turns the decibels back into power, and averages
 * that over mel bands and time steps. The envelope has the same size whatever the input, so
 * envelopeDistance can compare two calls value by value.
 */
#include "sounds/CallEnvelopes.h"

#include <opencv2/core.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace faunix::sounds {

float melOfHz(float hz) { return 2595.f * std::log10(1 + hz / 700.f); }
float hzOfMel(float mel) { return 700.f * (std::pow(10.f, mel / 2595.f) - 1); }

Spectrogram spectrogram(std::span<const float> samples, int rate, int size, int hop) {
    Spectrogram out;
    // Unusable arguments give a result with no frames and a binHz of 0, which spectralEnvelope has
    // to allow for.
    if (samples.empty() || rate <= 0 || size < 2 || hop < 1) return out;
    out.bins = size / 2 + 1;
    out.binHz = static_cast<float>(rate) / static_cast<float>(size);
    out.hopSeconds = static_cast<float>(hop) / static_cast<float>(rate);
    // Rounds up so that a last partial hop gets a frame: 1000 samples at hop 256 give 1255 / 256 =
    // 4 frames.
    out.frames = static_cast<int>((samples.size() + static_cast<std::size_t>(hop) - 1) / static_cast<std::size_t>(hop));
    out.db.resize(static_cast<std::size_t>(out.frames) * static_cast<std::size_t>(out.bins));

    std::vector<float> window(static_cast<std::size_t>(size));
    double windowSum = 0;
    for (int i = 0; i < size; ++i) {
        // Dividing by size, not size - 1, gives the periodic Hann window, whose sum is size / 2,
        // or 1024 for 2048 samples.
        window[static_cast<std::size_t>(i)] = static_cast<float>(0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / size));
        windowSum += window[static_cast<std::size_t>(i)];
    }
    // A full-scale sine in the middle of a bin reads 0 dB.
    const double reference = (windowSum / 2) * (windowSum / 2);
    cv::Mat frame(1, size, CV_32F), spectrum;
    for (int f = 0; f < out.frames; ++f) {
        // Centres frame f on sample f * hop, so frame 0 starts size / 2 before the input;
        // positions outside the input count as silence.
        const long start = static_cast<long>(f) * hop - size / 2;
        float* in = frame.ptr<float>(0);
        for (int i = 0; i < size; ++i) {
            const long n = start + i;
            in[i] = n >= 0 && n < static_cast<long>(samples.size())
                ? samples[static_cast<std::size_t>(n)] * window[static_cast<std::size_t>(i)]
                : 0.f;
        }
        cv::dft(frame, spectrum, cv::DFT_COMPLEX_OUTPUT);
        const cv::Vec2f* bins = spectrum.ptr<cv::Vec2f>(0);
        for (int b = 0; b < out.bins; ++b) {
            const double power =
                (static_cast<double>(bins[b][0]) * bins[b][0] + static_cast<double>(bins[b][1]) * bins[b][1]) /
                reference;
            // The small constant keeps the logarithm finite: zero power reads -150 dB.
            out.db[static_cast<std::size_t>(f) * static_cast<std::size_t>(out.bins) + static_cast<std::size_t>(b)] =
                static_cast<float>(10 * std::log10(power + 1e-15));
        }
    }
    return out;
}

std::vector<float> spectralEnvelope(std::span<const float> samples, int rate) {
    constexpr float lowHz = 60, highHz = 16000, stepSeconds = 0.075f;
    std::vector<double> power(static_cast<std::size_t>(envelopeSteps) * envelopeBands, 0.0);
    std::vector<int> frames(envelopeSteps, 0);
    const Spectrogram s = spectrogram(samples, rate);
    std::vector<int> firstBin(envelopeBands + 1);
    for (int b = 0; b <= envelopeBands; ++b) {
        const float edge =
            hzOfMel(melOfHz(lowHz) + (melOfHz(highHz) - melOfHz(lowHz)) * static_cast<float>(b) / envelopeBands);
        // At 44100 Hz and 2048 samples a bin is 21.5 Hz wide, so band 0, from 60 to about 164 Hz,
        // covers bins 3 to 7.
        firstBin[static_cast<std::size_t>(b)] = s.binHz > 0 ? static_cast<int>(std::lround(edge / s.binHz)) : 0;
    }
    for (int f = 0; f < s.frames; ++f) {
        const int step = static_cast<int>(static_cast<float>(f) * s.hopSeconds / stepSeconds);
        if (step >= envelopeSteps) break;
        ++frames[static_cast<std::size_t>(step)];
        for (int band = 0; band < envelopeBands; ++band) {
            const int from = firstBin[static_cast<std::size_t>(band)];
            // Takes at least one bin, so a narrow low band is not empty and the division below is
            // not by zero.
            const int to = std::max(from + 1, firstBin[static_cast<std::size_t>(band) + 1]);
            double sum = 0;
            for (int bin = from; bin < to && bin < s.bins; ++bin) sum += std::pow(10.0, s.at(f, bin) / 10);
            power[static_cast<std::size_t>(step) * envelopeBands + static_cast<std::size_t>(band)] += sum / (to - from);
        }
    }
    std::vector<float> out(power.size(), envelopeFloorDb);
    for (int step = 0; step < envelopeSteps; ++step) {
        // Steps past the end of the call have no frames and keep the floor value.
        if (frames[static_cast<std::size_t>(step)] == 0) continue;
        for (int band = 0; band < envelopeBands; ++band) {
            const std::size_t i = static_cast<std::size_t>(step) * envelopeBands + static_cast<std::size_t>(band);
            const double mean = power[i] / frames[static_cast<std::size_t>(step)];
            out[i] = std::max(envelopeFloorDb, static_cast<float>(10 * std::log10(mean + 1e-15)));
        }
    }
    return out;
}

// Compares the length both have; if either is empty the result is 0, the same as for equal
// envelopes.
float envelopeDistance(const std::vector<float>& a, const std::vector<float>& b) {
    const std::size_t n = std::min(a.size(), b.size());
    if (n == 0) return 0;
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) sum += std::fabs(a[i] - b[i]);
    return static_cast<float>(sum / static_cast<double>(n));
}

}  // namespace faunix::sounds
