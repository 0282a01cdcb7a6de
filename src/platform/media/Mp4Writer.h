#pragma once
// Mp4Writer: H.264 video (libx264) and AAC sound in an MP4 file, through FFmpeg's libavformat and
// libavcodec. The caller hands it pictures and PCM on the main thread; conversion and encoding run
// on a worker thread of its own, so a frame of the app only pays for a copy.
//
//   open()       creates the file's streams and starts the worker; null and *error on failure
//                (no encoder, unwritable folder).
//   addFrame()   one picture, RGBA8 rows bottom first (the engine's texture layout), any size:
//                scaled to the video size. Frames are numbered in the order they come (the
//                caller keeps the rate). When the encoder is a few pictures behind, it waits
//                for it, so a caller that draws faster than it encodes holds no backlog.
//   addAudio()   interleaved float samples at the audio settings' rate and channel count.
//   finish()     ends both streams and writes the file's index on the worker; done() turns true
//                when it is written (or failed), then ok() and error() tell which.
// Destroying an unfinished writer finishes it and waits.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct VideoSettings {
    int width = 1280;
    int height = 720;
    int frameRate = 30;
    std::int64_t videoBitRate = 5909760;
    int keyFrameInterval = 90;  // frames between key frames
    bool audio = true;
    int audioSampleRate = 48000;
    int audioChannels = 2;
    std::int64_t audioBitRate = 128000;
};

class Mp4Writer {
public:
    static std::unique_ptr<Mp4Writer> open(const std::filesystem::path& file, const VideoSettings& settings,
                                           std::string* error = nullptr);
    ~Mp4Writer();
    Mp4Writer(const Mp4Writer&) = delete;
    Mp4Writer& operator=(const Mp4Writer&) = delete;

    void addFrame(std::span<const std::uint8_t> rgba, int width, int height);
    void addAudio(std::span<const float> interleaved);
    void finish();

    bool done() const;
    // Blocks until a finish() has been written (tests, shutdown).
    void wait() const;
    // The same, at most `seconds` of wall time; whether it is done.
    bool waitFor(double seconds) const;
    bool ok() const;
    std::string error() const;
    const std::filesystem::path& file() const { return path; }
    const VideoSettings& settings() const { return config; }
    std::int64_t framesAdded() const { return frames; }

    struct State;

private:
    Mp4Writer(std::filesystem::path file, VideoSettings settings, std::unique_ptr<State> state);

    std::filesystem::path path;
    VideoSettings config;
    std::int64_t frames = 0;
    bool finishing = false;
    std::unique_ptr<State> state;
};

// What a written file holds, read back through libavformat (for tests and `faunix gallery`).
struct VideoFileInfo {
    bool valid = false;
    std::string videoCodec;  // "h264"
    int width = 0;
    int height = 0;
    double frameRate = 0;
    double duration = 0;  // seconds
    std::int64_t videoFrames = 0;
    std::string audioCodec;  // "aac", empty without sound
    int audioSampleRate = 0;
    int audioChannels = 0;
};
VideoFileInfo probeVideo(const std::filesystem::path& file);

// The first picture of a video file as RGBA8 rows bottom first; empty when it cannot be decoded.
std::vector<std::uint8_t> decodeFirstFrame(const std::filesystem::path& file, int* width, int* height);

}  // namespace engine
