#pragma once
// VideoCamera: plays a video file as the device camera (engine.service<VideoCamera>()). Frames go
// to CameraFrame at the video's own rate on the engine clock: at each frame's beginFrame the
// picture due at the time since play() (frames that fell between two engine frames are skipped).
// At the end of the file the camera stops by itself ("VideoCamera: FILE ended"), or, when it
// loops, starts the file again. While paused no frame is delivered and the video's clock stands
// still.
//
// A worker thread decodes the next pictures ahead, so the frame only takes one that is ready.
// Which picture a frame shows still depends on the engine clock alone: when the due one is not
// decoded yet, the frame waits for it.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/CameraFrame.h"
#include "platform/core/Engine.h"

namespace engine {

class VideoCamera : public EngineSystem {
public:
    explicit VideoCamera(Engine& engine);
    ~VideoCamera() override;

    // False and *error when the file cannot be opened as a video (or its frames are larger than
    // 8192 pixels a side); then nothing changes. A video already playing is replaced.
    bool play(const std::filesystem::path& file, std::string* error = nullptr);
    // Stops and clears the camera frame.
    void stop();
    bool playing() const { return decoder != nullptr; }
    void setPaused(bool value) { paused = value; }
    // Whether the file starts again at its end (off by default).
    void setLooping(bool value) { looping = value; }
    bool isPaused() const { return paused; }
    const std::filesystem::path& file() const { return playingFile; }
    // The number of the picture shown last, counted from the file's start (1 the first).
    long framesDelivered() const { return delivered; }

    void beginFrame() override;

private:
    struct Decoder;
    Engine& engine;
    std::unique_ptr<Decoder> decoder;
    std::filesystem::path playingFile;
    double playedTime = 0;
    bool paused = false;
    bool looping = false;
    double fps = 30;
    int pass = 0;        // how often the file started again
    long delivered = 0;  // the number of the last picture delivered in this pass (1 the first)
    CameraPicture buffer;
};

}  // namespace engine
