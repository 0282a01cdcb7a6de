#pragma once

// Decoded sound: float samples in [-1, 1], interleaved by channel.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Shared as std::shared_ptr<AudioClip>.
class AudioClip {
public:
    // A trailing partial frame (samples not a multiple of channels) is dropped.
    AudioClip(std::string name, int frequency, int channels, std::vector<float> samples);

    // WAV, or anything else libsndfile reads. nullptr and *error on failure. The name is the stem.
    static std::shared_ptr<AudioClip> loadFile(const std::filesystem::path& file, std::string* error = nullptr);
    static std::shared_ptr<AudioClip> loadBytes(std::span<const std::uint8_t> bytes, std::string name,
                                                std::string* error = nullptr);
    // A mono sine tone at half amplitude.
    static std::shared_ptr<AudioClip> tone(std::string name, float seconds, float hz, int frequency = 22050);

    const std::string& name() const { return clipName; }
    int frequency() const { return sampleRate; }
    int channels() const { return channelCount; }
    std::size_t sampleFrames() const;
    float length() const;  // seconds: frames / frequency
    const std::vector<float>& samples() const { return data; }

    // 16-bit PCM WAV; samples beyond [-1, 1] are clipped. Empty if the clip has no valid format.
    std::vector<std::uint8_t> encodeWav16() const;
    bool saveWav(const std::filesystem::path& file, std::string* error = nullptr) const;

private:
    std::string clipName;
    int sampleRate = 0;
    int channelCount = 0;
    std::vector<float> data;
};

}  // namespace engine
