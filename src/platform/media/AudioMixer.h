#pragma once
// The engine's sound output: the audio settings, the listener, and the mixer that turns every
// playing AudioSource into interleaved PCM, frame by frame, on the engine clock.
//
//   AudioSettings   output sample rate and speaker mode (the channel count follows the mode).
//   AudioListener   the ear of a scene; recorders take the mix "through" it (silence while it is
//                   off). The mixer itself does not need one.
//   AudioMixer      an engine system. At the start of each frame it mixes the stretch of engine
//                   time since the last mix (whole output frames, so nothing drifts): what the
//                   last frame's code started, stopped or changed sounds over exactly that
//                   stretch, and a clip that ended inside it keeps its tail. The block goes to
//                   every tap. With no tap it mixes nothing and stays in step.
//
// Mixing rule: each playing, unmuted source adds its clip at its volume, linearly resampled to the
// output rate; a mono clip goes to every channel, otherwise output channel i takes clip channel
// min(i, clipChannels - 1). The sum is not clipped here (writers clip when they convert).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace engine {

class AudioSource;

enum class SpeakerMode { Mono = 1, Stereo = 2, Quad = 4, Surround = 5, Mode5point1 = 6, Mode7point1 = 8 };

struct AudioSettings {
    int sampleRate = 48000;
    SpeakerMode speakerMode = SpeakerMode::Stereo;
    int channels() const { return static_cast<int>(speakerMode); }
};

class AudioListener : public Component {
    ENGINE_COMPONENT(AudioListener)

public:
    float volume = 1;  // 0..1, applied to what is taken through this listener
};

class AudioMixer : public EngineSystem {
public:
    using Sink = std::function<void(std::span<const float> interleaved)>;

    explicit AudioMixer(Engine& engine);

    // Changing the settings restarts the output count at the current time.
    const AudioSettings& settings() const { return config; }
    void setSettings(AudioSettings settings);

    // A consumer of the mix; receives each frame's block while the tap lives.
    class Tap {
    public:
        Tap(AudioMixer& mixer, Sink sink);
        ~Tap();
        Tap(const Tap&) = delete;
        Tap& operator=(const Tap&) = delete;

    private:
        friend class AudioMixer;
        AudioMixer& mixer;
        Sink sink;
    };

    // Called by AudioSource::play: the source is mixed while it plays.
    void track(AudioSource& source);

    // Adds the sources' sound over output frames [firstFrame, firstFrame + frames) into `out`
    // (resized to frames * channels and zeroed first). Output frame k sounds at engine time
    // k / sampleRate.
    void mix(std::int64_t firstFrame, int frames, std::vector<float>& out);

    // Output frames mixed (or skipped) so far.
    std::int64_t framesProduced() const { return produced; }

    void beginFrame() override;

private:
    void mixSource(const AudioSource& source, std::int64_t firstFrame, int frames, std::vector<float>& out) const;

    Engine& engine;
    AudioSettings config;
    std::int64_t produced = 0;
    std::vector<Ref<AudioSource>> sources;
    std::vector<Tap*> taps;  // not owned: each Tap removes itself
    std::vector<float> block;
};

// The mix collected while it lives, for a run with no sound device (a server, CI) to keep what it
// would have played: saveWav writes it as 16-bit PCM at the mixer's rate and channels.
class MixCapture {
public:
    explicit MixCapture(AudioMixer& mixer);
    const std::vector<float>& samples() const { return collected; }
    bool saveWav(const std::filesystem::path& file, std::string* error = nullptr) const;

private:
    AudioMixer& mixer;
    std::vector<float> collected;
    AudioMixer::Tap tap;
};

}  // namespace engine
