#pragma once

// Sound: float samples in [-1, 1], interleaved by channel.
//
// A clip is either decoded (made from samples, or loaded with loadBytes / loadFile) or deferred
// (loadDeferred): a deferred clip keeps only its encoded bytes, read as far as the header so the
// frequency, channels and length are known, and decodes them the first time its samples are
// needed (an audio source decodes it when it first plays it). Once decoded it lets go of the
// bytes, so a clip holds one form of its sound, never both.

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
    // A deferred clip over `bytes`, which `owner` keeps alive until the clip decodes (the bytes of
    // the bundle the clip came from, shared with its other clips). nullptr and *error when the
    // header cannot be read.
    static std::shared_ptr<AudioClip> loadDeferred(std::span<const std::uint8_t> bytes,
                                                   std::shared_ptr<const void> owner, std::string name,
                                                   std::string* error = nullptr);
    // A deferred clip over the file, mapped (files::MappedFile): only the header is read now, the
    // rest when the clip first plays, and the file lets go once it has decoded. Named after the stem.
    static std::shared_ptr<AudioClip> loadFileDeferred(const std::filesystem::path& file, std::string* error = nullptr);
    // A mono sine tone at half amplitude.
    static std::shared_ptr<AudioClip> tone(std::string name, float seconds, float hz, int frequency = 22050);

    const std::string& name() const { return clipName; }
    int frequency() const { return sampleRate; }
    int channels() const { return channelCount; }
    // From the header while deferred; from the samples once decoded.
    std::size_t sampleFrames() const;
    float length() const;  // seconds: frames / frequency
    // Decodes a deferred clip first; a clip whose bytes do not decode has no samples.
    const std::vector<float>& samples() const;

    bool decoded() const { return !owner; }
    // Decodes a deferred clip now (nothing to do for a decoded one). False, with *error, when its
    // bytes do not decode: the clip is then empty (no samples, length 0).
    bool decode(std::string* error = nullptr) const;

    // 16-bit PCM WAV; samples beyond [-1, 1] are clipped. Empty if the clip has no valid format.
    std::vector<std::uint8_t> encodeWav16() const;
    bool saveWav(const std::filesystem::path& file, std::string* error = nullptr) const;

private:
    AudioClip(std::string name, int frequency, int channels, std::size_t frames, std::span<const std::uint8_t> bytes,
              std::shared_ptr<const void> owner);

    std::string clipName;
    int sampleRate = 0;
    int channelCount = 0;
    // Mutable: a deferred clip decodes on first use, which does not change what it sounds like.
    mutable std::vector<float> data;
    mutable std::size_t headerFrames = 0;
    mutable std::span<const std::uint8_t> encoded;  // while deferred
    mutable std::shared_ptr<const void> owner;      // keeps `encoded` alive; empty once decoded
};

}  // namespace engine
