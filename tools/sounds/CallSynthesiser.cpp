/*
 * Renders a recipe's layers into one buffer and then masters it. renderLayer picks a source
 * function, filters its output, normalises it and applies the level contour; renderCall sums the
 * results and finishCall sets fades, loudness and peaks. One Noise object passes through the
 * layers in order, so the number and order of its draws are part of the result: an added draw
 * changes the noise that follows it.
 */
#include "sounds/CallSynthesiser.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>

#include "platform/core/Random.h"
#include "sounds/Loudness.h"

namespace faunix::sounds {

namespace {

constexpr double twoPi = 2 * std::numbers::pi;

// A second-order section (RBJ cookbook), direct form I in doubles.
struct Biquad {
    // The defaults pass the input through unchanged until a filter is set.
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    // The last two inputs and outputs. set leaves them alone, so applyFormants can move a
    // resonance while it runs without restarting it.
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    float step(float in) {
        const double y = b0 * in + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = in;
        y2 = y1;
        y1 = y;
        return static_cast<float>(y);
    }
    // Divides by a0 here so that step can treat it as 1.
    void set(double nb0, double nb1, double nb2, double a0, double na1, double na2) {
        b0 = nb0 / a0;
        b1 = nb1 / a0;
        b2 = nb2 / a0;
        a1 = na1 / a0;
        a2 = na2 / a0;
    }
    // Band-pass with 0 dB at the centre.
    void bandPass(double hz, double bandwidth, int rate) {
        // The centre stays between 20 Hz and just under half the sample rate, so an empty contour,
        // which reads as 0, still gives a valid filter. The quality is centre over bandwidth: 500
        // Hz with a bandwidth of 100 gives 5.
        hz = std::clamp(hz, 20.0, 0.45 * rate);
        const double w = twoPi * hz / rate, q = hz / std::max(bandwidth, 10.0), alpha = std::sin(w) / (2 * q);
        set(alpha, 0, -alpha, 1 + alpha, -2 * std::cos(w), 1 - alpha);
    }
    void lowPass(double hz, int rate) {
        hz = std::clamp(hz, 20.0, 0.45 * rate);
        // Dividing by the square root of 2 sets the quality to 0.707, the flattest response
        // without a bump at the cutoff. highPass uses the same value.
        const double w = twoPi * hz / rate, alpha = std::sin(w) / std::sqrt(2.0), c = std::cos(w);
        set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
    }
    void highPass(double hz, int rate) {
        hz = std::clamp(hz, 5.0, 0.45 * rate);
        const double w = twoPi * hz / rate, alpha = std::sin(w) / std::sqrt(2.0), c = std::cos(w);
        set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
    }
};

// Zero-mean noise in [-1, 1] from the engine's seeded random.
struct Noise {
    engine::Random random;
    explicit Noise(unsigned seed) : random(seed) {}
    float next() { return random.range(-1.f, 1.f); }
};

// A slow random wander in [-1, 1]: a new target every `period` seconds, smoothly approached.
struct Wander {
    // The value moves a fraction of the way to a target inside [-1, 1] at each step, so it cannot
    // leave that range.
    float value = 0, target = 0;
    int left = 0;
    // The period counts calls, one per sample in pitchTrack. The first call draws a target at
    // once. Over one period the value covers about 63% of the distance, so it turns smoothly
    // instead of jumping.
    float next(Noise& noise, int period) {
        if (left-- <= 0) {
            target = noise.next();
            left = period;
        }
        value += (target - value) / static_cast<float>(period);
        return value;
    }
};

// The pitch of a voice or glide layer at each sample: contour, vibrato and jitter (semitones).
std::vector<double> pitchTrack(const Layer& layer, std::size_t count, int rate, Noise& noise) {
    std::vector<double> hz(count);
    Wander jitter;
    // 1764 samples at 44100 Hz, so the jitter heads for a new pitch about 25 times a second.
    const int period = std::max(1, rate / 25);
    for (std::size_t n = 0; n < count; ++n) {
        const double t = static_cast<double>(n) / rate;
        double semitones = layer.vibrato * std::sin(twoPi * layer.vibratoHz * t);
        if (layer.jitter > 0) semitones += layer.jitter * jitter.next(noise, period);
        // Semitones become a ratio, 12 of them doubling the pitch. The floor of 1 Hz keeps the
        // phase moving and polyBlep's divisor above zero.
        hz[n] = std::max(1.0, valueAt(layer.pitch, static_cast<float>(t)) * std::pow(2.0, semitones / 12));
    }
    return hz;
}

// Band-limited sawtooth correction (polyBLEP) at phase p for a phase step dt.
double polyBlep(double p, double dt) {
    // The phase must lie in [0, 1). Just after the wrap the correction starts at -1, and just
    // before it approaches +1, so the saw's jump from -1 to 1 passes through 0 over two samples.
    // That softens the aliasing a bare jump would cause.
    if (p < dt) {
        p /= dt;
        return p + p - p * p - 1;
    }
    if (p > 1 - dt) {
        p = (p - 1) / dt;
        return p * p + p + p + 1;
    }
    return 0;
}

std::vector<float> voiceSource(const Layer& layer, std::size_t count, int rate, Noise& noise) {
    // The whole pitch track is computed first, so its jitter draws come before the breath noise.
    const std::vector<double> hz = pitchTrack(layer, count, rate, noise);
    std::vector<float> out(count);
    Biquad tilt;
    tilt.lowPass(layer.tilt, rate);
    Biquad breathBand;
    breathBand.highPass(400, rate);
    double phase = 0;
    for (std::size_t n = 0; n < count; ++n) {
        // With at most half a cycle per sample, the two corrected zones do not overlap and a
        // single subtraction is enough to wrap the phase.
        const double dt = std::min(0.5, hz[n] / rate);
        // A falling sawtooth: the sharp closure of each glottal (or reed) cycle.
        const double saw = 1 - 2 * phase + polyBlep(phase, dt);
        phase += dt;
        if (phase >= 1) phase -= 1;
        const float voiced = tilt.step(static_cast<float>(saw));
        // Noise is drawn even when breath is 0, so changing breath leaves the noise of later
        // layers as it was.
        const float air = breathBand.step(noise.next());
        out[n] = (1 - layer.breath) * voiced + layer.breath * 0.6f * air;
    }
    return out;
}

std::vector<float> noiseSource(const Layer& layer, std::size_t count, int rate, Noise& noise) {
    std::vector<float> out(count);
    // Two sections in a row per cutoff double the slope to 24 dB per octave. Each needs its own
    // object because each keeps its own history.
    Biquad low, high, low2, high2;
    if (layer.lowCut > 0) {
        high.highPass(layer.lowCut, rate);
        high2.highPass(layer.lowCut, rate);
    }
    if (layer.highCut > 0) {
        low.lowPass(layer.highCut, rate);
        low2.lowPass(layer.highCut, rate);
    }
    for (std::size_t n = 0; n < count; ++n) {
        float s = noise.next();
        if (layer.lowCut > 0) s = high2.step(high.step(s));
        if (layer.highCut > 0) s = low2.step(low.step(s));
        out[n] = s;
    }
    return out;
}

std::vector<float> pulseSource(const Layer& layer, std::size_t count, int rate, Noise& noise) {
    std::vector<float> out(count);
    // At least 2 samples. The default 0.01 s at 44100 Hz is about 441 samples, of which the first
    // 55 are the rise.
    const auto length = static_cast<std::size_t>(std::max(2.f, layer.pulseLength * static_cast<float>(rate)));
    const std::size_t attack = std::max<std::size_t>(1, length / 8);
    double t = 0;
    const double end = static_cast<double>(count) / rate;
    while (t < end) {
        const auto start = static_cast<std::size_t>(t * rate);
        double phase = 0;
        // A pulse running past the end of the clip is cut. Pulses longer than their spacing
        // overlap and add up.
        for (std::size_t i = 0; i < length && start + i < count; ++i) {
            const double x = static_cast<double>(i) / static_cast<double>(length);
            // A quick rise, an exponential fall, and a cosine taper to zero at the pulse's end.
            const double envelope =
                (i < attack ? static_cast<double>(i) / static_cast<double>(attack)
                            : std::exp(-4 * (x - static_cast<double>(attack) / static_cast<double>(length)))) *
                0.5 * (1 + std::cos(std::numbers::pi * x));
            // The frequency follows carrier * sweep^x: from 1000 Hz with a sweep of 2 it passes
            // 1414 Hz halfway and nears 2000 Hz at the end. Summing the phase step by step keeps
            // the tone continuous while it moves.
            phase += twoPi * layer.carrier * std::pow(static_cast<double>(layer.sweep), x) / rate;
            const double tone = (1 - layer.pulseNoise) * std::sin(phase) + layer.pulseNoise * noise.next();
            out[start + i] += static_cast<float>(envelope * tone);
        }
        // The rate is read at the pulse's start and held until the next one. The floor of 0.5
        // stops a zero pitch from giving an endless gap.
        const double perSecond = std::max(0.5f, valueAt(layer.pitch, static_cast<float>(t)));
        // At 10 pulses a second a scatter of 0.2 gives gaps of 80 to 120 ms, measured from the
        // previous pulse, so shifts accumulate. While scatter is below 1 the gap is positive and
        // the loop advances.
        t += (1 + layer.scatter * noise.next()) / perSecond;
    }
    return out;
}

std::vector<float> glideSource(const Layer& layer, std::size_t count, int rate, Noise& noise) {
    const std::vector<double> hz = pitchTrack(layer, count, rate, noise);
    std::vector<float> out(count);
    std::vector<double> phases(static_cast<std::size_t>(std::max(1, layer.harmonics)), 0.0);
    for (std::size_t n = 0; n < count; ++n) {
        double s = 0, amplitude = 1;
        for (std::size_t k = 0; k < phases.size(); ++k, amplitude *= 0.5) {
            const double f = hz[n] * static_cast<double>(k + 1);
            // Harmonics rise with k, so once one nears half the sample rate the rest would too,
            // and they are left out to avoid aliasing. A skipped harmonic keeps its phase for when
            // the pitch comes down.
            if (f >= 0.45 * rate) break;
            phases[k] = std::fmod(phases[k] + twoPi * f / rate, twoPi);
            s += amplitude * std::sin(phases[k]);
        }
        out[n] = static_cast<float>(s);
    }
    return out;
}

std::vector<float> bellSource(const Layer& layer, std::size_t count, int rate) {
    // Partials of a small struck bar, slightly stretched, the higher ones dying sooner.
    constexpr double ratio[] = {1, 2.0, 3.01, 4.17, 5.43};
    constexpr double amplitude[] = {1, 0.45, 0.25, 0.14, 0.08};
    std::vector<float> out(count);
    const double attack = 0.006 * rate;  // a soft mallet: no tick at each strike
    for (const Point& note : layer.notes) {
        const auto start = static_cast<std::size_t>(std::max(0.f, note.t) * static_cast<float>(rate));
        for (std::size_t k = 0; k < std::size(ratio); ++k) {
            const double f = note.v * ratio[k];
            if (f >= 0.45 * rate) continue;
            // With a decay of 0.3 s the fundamental falls by 1/e in 0.3 s and the fifth partial in
            // 0.3 / 4.2, about 0.07 s.
            const double decay = layer.decay * static_cast<float>(rate) / (1 + 0.8 * static_cast<double>(k));
            for (std::size_t n = start; n < count; ++n) {
                const double i = static_cast<double>(n - start);
                const double envelope = std::min(1.0, i / attack) * std::exp(-i / decay);
                // The envelope is also near zero at the strike, so the early exit waits until the
                // attack is over.
                if (envelope < 1e-5 && i > attack) break;
                out[n] += static_cast<float>(amplitude[k] * envelope * std::sin(twoPi * f * i / rate));
            }
        }
    }
    return out;
}

// The formant bank: resonances in parallel, their centres updated every 32 samples.
void applyFormants(std::vector<float>& samples, const std::vector<Formant>& formants, int rate) {
    if (formants.empty()) return;
    std::vector<Biquad> bank(formants.size());
    std::vector<float> out(samples.size(), 0.f);
    for (std::size_t n = 0; n < samples.size(); ++n) {
        // Runs on the first sample too, so no resonance is used before it is set. Between updates,
        // about 0.7 ms at 44100 Hz, the centres stand still, which saves recomputing sines for
        // each sample.
        if (n % 32 == 0) {
            const float t = static_cast<float>(n) / static_cast<float>(rate);
            for (std::size_t f = 0; f < formants.size(); ++f)
                bank[f].bandPass(valueAt(formants[f].hz, t), formants[f].bandwidth, rate);
        }
        float s = 0;
        for (std::size_t f = 0; f < formants.size(); ++f) s += formants[f].gain * bank[f].step(samples[n]);
        out[n] = s;
    }
    samples.swap(out);
}

// Pulses and bells are mostly gaps and decay, so their RMS would say more about spacing than about
// strength; their peak is brought to 1 instead.
void scaleTo(std::vector<float>& samples, bool byPeak) {
    double measure = 0;
    if (byPeak) {
        measure = samplePeak(samples);
    } else {
        double sum = 0;
        for (float s : samples) sum += static_cast<double>(s) * s;
        // Dividing by 0.3 makes the final RMS 0.3: a measured RMS of 0.15 gives 0.5, which doubles
        // the samples.
        measure = samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size())) / 0.3;
    }
    // A silent layer is left as it is instead of being divided by zero.
    if (measure <= 1e-12) return;
    for (float& s : samples) s = static_cast<float>(s / measure);
}

std::vector<float> renderLayer(const Layer& layer, std::size_t count, int rate, Noise& noise) {
    std::vector<float> s;
    switch (layer.source) {
        case Source::Voice: s = voiceSource(layer, count, rate, noise); break;
        case Source::Noise: s = noiseSource(layer, count, rate, noise); break;
        case Source::Pulses: s = pulseSource(layer, count, rate, noise); break;
        case Source::Glide: s = glideSource(layer, count, rate, noise); break;
        case Source::Bell: s = bellSource(layer, count, rate); break;
    }
    applyFormants(s, layer.formants, rate);
    // Must come before the level contour: normalising afterwards would undo the layer's gain.
    scaleTo(s, layer.source == Source::Pulses || layer.source == Source::Bell);
    const double roughPhase = noise.next() * std::numbers::pi;
    for (std::size_t n = 0; n < count; ++n) {
        const double t = static_cast<double>(n) / rate;
        double level = valueAt(layer.level, static_cast<float>(t)) * layer.gain;
        // The factor swings between 1 - roughness and 1, so 0.6 moves the level between 0.4 and 1
        // and never raises it.
        if (layer.roughness > 0)
            level *= 1 - layer.roughness * 0.5 * (1 + std::sin(twoPi * layer.roughnessHz * t + roughPhase));
        s[n] = static_cast<float>(s[n] * level);
    }
    return s;
}

// Gains that keep every sample within the ceiling: the needed gain, its minimum over a window
// on each side, averaged over the same window, so the gain is already down when a peak arrives
// and comes back up smoothly after it.
void limit(std::vector<float>& samples, float ceiling, int rate) {
    const std::size_t n = samples.size();
    // 3 ms on each side, 132 samples at 44100 Hz.
    const std::size_t half = static_cast<std::size_t>(0.003 * rate);
    std::vector<float> need(n);
    for (std::size_t i = 0; i < n; ++i) {
        const float a = std::fabs(samples[i]);
        // A sample of 1.2 under a ceiling of 0.9 needs a gain of 0.75; samples already within it
        // need 1.
        need[i] = a > ceiling ? ceiling / a : 1.f;
    }
    // Sliding minimum over [i - half, i + half] (a monotone queue of indices).
    std::vector<float> low(n);
    // Indices run upwards from front to back and so do their gains, which keeps the window's
    // minimum at the front. Each index enters once and leaves at most once, so the cost stays
    // linear in the clip's length.
    std::deque<std::size_t> queue;
    std::size_t next = 0;
    for (std::size_t i = 0; i < n; ++i) {
        for (; next < n && next <= i + half; ++next) {
            while (!queue.empty() && need[queue.back()] >= need[next]) queue.pop_back();
            queue.push_back(next);
        }
        while (queue.front() + half < i) queue.pop_front();
        low[i] = need[queue.front()];
    }
    // Moving average over the same window (prefix sums).
    std::vector<double> prefix(n + 1, 0.0);
    for (std::size_t i = 0; i < n; ++i) prefix[i + 1] = prefix[i] + low[i];
    // Sample i lies in the window of each neighbour averaged here, so none of those minima exceeds
    // need[i]. Neither does their mean, which is why smoothing cannot let a peak back over the
    // ceiling. At the clip's ends the window shrinks and the divisor with it.
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t a = i >= half ? i - half : 0, b = std::min(n, i + half + 1);
        samples[i] = static_cast<float>(samples[i] * (prefix[b] - prefix[a]) / static_cast<double>(b - a));
    }
}

void scale(std::vector<float>& samples, double gain) {
    for (float& s : samples) s = static_cast<float>(s * gain);
}

}  // namespace

std::vector<float> renderCall(const CallRecipe& recipe, int rate) {
    const auto count = static_cast<std::size_t>(std::lround(recipe.seconds * static_cast<float>(rate)));
    std::vector<float> mix(count, 0.f);
    Noise noise(recipe.seed);
    for (const Layer& layer : recipe.layers) {
        const std::vector<float> s = renderLayer(layer, count, rate, noise);
        for (std::size_t n = 0; n < count; ++n) mix[n] += s[n];
    }
    return mix;
}

void finishCall(std::vector<float>& samples, int rate) {
    if (samples.empty()) return;
    Biquad dc;
    dc.highPass(20, rate);
    for (float& s : samples) s = dc.step(s);

    // The fades: raised-cosine ramps over the first 10 ms and the last 30 ms.
    std::vector<float> fade(samples.size(), 1.f);
    // Half the clip at most, so the two ramps cannot overlap in a very short call.
    const std::size_t fadeIn = std::min(samples.size() / 2, static_cast<std::size_t>(0.010 * rate));
    const std::size_t fadeOut = std::min(samples.size() / 2, static_cast<std::size_t>(0.030 * rate));
    for (std::size_t i = 0; i < fadeIn; ++i)
        fade[i] = static_cast<float>(
            0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / static_cast<double>(fadeIn)));
    for (std::size_t i = 0; i < fadeOut; ++i)
        fade[samples.size() - 1 - i] = static_cast<float>(
            0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / static_cast<double>(fadeOut)));
    // Subtracting step * fade removes step * fadeSum in total, so dividing the sum by fadeSum
    // takes out exactly the mean. A plain constant would lift the faded ends off zero.
    double fadeSum = 0;
    for (float f : fade) fadeSum += f;
    // Takes out the mean as a step shaped like the fades, so the ends stay at zero.
    auto removeMean = [&] {
        double sum = 0;
        for (float s : samples) sum += s;
        const double step = sum / fadeSum;
        for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(samples[i] - step * fade[i]);
    };
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] *= fade[i];
    removeMean();

    // Loudness first; where that pushes peaks past the ceiling, limit them (which can leave a
    // little DC behind) and measure again.
    for (int round = 0; round < 8; ++round) {
        const double loudness = integratedLoudness(samples, rate);
        // Silence and clips too short to measure give -infinity, which would turn into an infinite
        // gain. They skip the loudness step and get just the peak check below.
        if (!std::isfinite(loudness)) break;
        // A call at -22 LUFS needs 6 dB, a factor of about 2.
        scale(samples, std::pow(10.0, (targetLoudness - loudness) / 20));
        if (samplePeak(samples) <= peakCeiling) break;
        // Aims 2% under the ceiling because removeMean may push samples up slightly afterwards.
        limit(samples, peakCeiling * 0.98f, rate);
        removeMean();
        // Limiting lowers the loudness, so the next round raises it again. The rounds end once it
        // is within 0.05 of the target, or after eight.
        if (std::fabs(integratedLoudness(samples, rate) - targetLoudness) < 0.05) break;
    }
    // Whatever the loudness came to, no sample passes the ceiling.
    const float peak = samplePeak(samples);
    if (peak > peakCeiling) scale(samples, peakCeiling / peak);
}

std::vector<float> synthesise(const CallRecipe& recipe, int rate) {
    std::vector<float> samples = renderCall(recipe, rate);
    finishCall(samples, rate);
    return samples;
}

}  // namespace faunix::sounds
