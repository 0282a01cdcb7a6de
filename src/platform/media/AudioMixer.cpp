/*
 * Mixes the tracked audio sources into blocks of interleaved float samples, following engine time
 * rather than an audio device. Each frame it compares the sample frames due by now with those
 * already produced, mixes the difference and hands the block to every registered tap. Sources are
 * sampled by absolute time, so blocks join without gaps. A capture object is one such tap: it
 * gathers the blocks and can save them as a WAV file.
 */
#include "platform/media/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/AudioClip.h"
#include "platform/media/AudioSource.h"

namespace engine {

ENGINE_NO_ACTIONS(AudioListener)

namespace {

// The small addition absorbs rounding: 0.29 * 100 is slightly below 29 in floating point and would
// floor to 28.
std::int64_t framesAt(double seconds, int rate) { return static_cast<std::int64_t>(std::floor(seconds * rate + 1e-6)); }

}  // namespace

AudioMixer::AudioMixer(Engine& owner) : engine(owner) { produced = framesAt(engine.time().time, config.sampleRate); }

void AudioMixer::setSettings(AudioSettings settings) {
    if (settings.sampleRate < 1) settings.sampleRate = 1;
    config = settings;
    // Frame numbers depend on the rate, so the position is recomputed: at 2 seconds it is 96000
    // for 48000 Hz but 88200 for 44100 Hz.
    produced = framesAt(engine.time().time, config.sampleRate);
}

AudioMixer::Tap::Tap(AudioMixer& source, Sink receiver) : mixer(source), sink(std::move(receiver)) {
    // The mixer keeps this address until the destructor removes it, so it must outlive the tap.
    mixer.taps.push_back(this);
}

AudioMixer::Tap::~Tap() { std::erase(mixer.taps, this); }

void AudioMixer::track(AudioSource& source) {
    // A source listed twice would be mixed in twice.
    for (const Ref<AudioSource>& s : sources)
        if (s.get() == &source) return;
    sources.emplace_back(source);
}

void AudioMixer::mixSource(const AudioSource& source, std::int64_t firstFrame, int frames,
                           std::vector<float>& out) const {
    const std::shared_ptr<AudioClip>& clip = source.currentClip();
    if (!clip || source.mute || source.volume <= 0) return;
    const std::vector<float>& samples = clip->samples();
    const int clipChannels = clip->channels();
    const std::int64_t clipFrames = static_cast<std::int64_t>(clip->sampleFrames());
    if (clipChannels <= 0 || clipFrames == 0) return;
    const int channels = config.channels();
    const double rate = config.sampleRate;
    const float gain = std::clamp(source.volume, 0.f, 1.f);
    for (int k = 0; k < frames; ++k) {
        const double position = source.positionAt(static_cast<double>(firstFrame + k) / rate);
        if (position < 0) continue;
        const double at = position * clip->frequency();
        // Splits the position for linear interpolation: 0.5001 s at 44100 Hz is 22054.41, so
        // frames 22054 and 22055 are blended with a weight of 0.41.
        std::int64_t i0 = static_cast<std::int64_t>(at);
        if (i0 >= clipFrames) continue;
        const float frac = static_cast<float>(at - static_cast<double>(i0));
        std::int64_t i1 = i0 + 1;
        // After the last frame a loop blends into its first one; otherwise the last frame is held.
        if (i1 >= clipFrames) i1 = source.loop ? 0 : i0;
        float* frame = out.data() + static_cast<std::size_t>(k) * static_cast<std::size_t>(channels);
        for (int c = 0; c < channels; ++c) {
            // A mono clip feeds every output channel; surplus clip channels are ignored.
            const int from = std::min(c, clipChannels - 1);
            const float a = samples[static_cast<std::size_t>(i0 * clipChannels + from)];
            const float b = samples[static_cast<std::size_t>(i1 * clipChannels + from)];
            frame[c] += gain * (a + (b - a) * frac);
        }
    }
}

void AudioMixer::mix(std::int64_t firstFrame, int frames, std::vector<float>& out) {
    out.assign(static_cast<std::size_t>(std::max(frames, 0)) * static_cast<std::size_t>(config.channels()), 0.f);
    // A source dropped here is heard again only after another track().
    std::erase_if(sources, [](const Ref<AudioSource>& s) { return !s || !s->currentClip(); });  // stopped
    for (const Ref<AudioSource>& s : sources) mixSource(*s, firstFrame, frames, out);
}

void AudioMixer::beginFrame() {
    const std::int64_t target = framesAt(engine.time().time, config.sampleRate);
    const std::int64_t frames = target - produced;
    if (taps.empty() || frames <= 0) {
        // Time without a tap is skipped, so a new tap starts at the present and gets no backlog.
        if (frames > 0) produced = target;
        return;
    }
    mix(produced, static_cast<int>(frames), block);
    produced = target;
    const std::vector<Tap*> current = taps;  // a sink may end its own tap
    for (Tap* tap : current)
        if (std::find(taps.begin(), taps.end(), tap) != taps.end()) tap->sink(block);
}

MixCapture::MixCapture(AudioMixer& source)
    : mixer(source), tap(source, [this](std::span<const float> block) {
          collected.insert(collected.end(), block.begin(), block.end());
      }) {}

bool MixCapture::saveWav(const std::filesystem::path& file, std::string* error) const {
    const AudioClip clip("mix", mixer.settings().sampleRate, mixer.settings().channels(), collected);
    return clip.saveWav(file, error);
}

}  // namespace engine
