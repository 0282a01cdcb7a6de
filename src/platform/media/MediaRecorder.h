#pragma once
// MediaRecorder: an MP4 recording of one camera's picture and the sound heard through one
// listener, on the engine clock (so a recording of a scripted run repeats).
//
//   start()            opens the file (Mp4Writer); false and *error when it cannot.
//   attachCamera(c)    from now on the camera's picture is a video frame each 1/frameRate s
//                      of engine time (frames repeat or drop to keep the rate).
//   attachScreen()     the same with the whole screen as it was drawn (interface included).
//   attachAudio(l)     from now on the mix heard through the listener (silence while it is off,
//                      so sound and picture stay together).
//   attachMix()        the same with the whole mix as it is, heard by no listener.
//   captureFrame()     called once a frame after drawing (an end-of-frame routine): takes the
//                      video frames that are due.
//   endCamera(), endAudio()   stop the inputs.
//   finishWriting()    ends both inputs and asks for the file to be completed (on the worker).
//   finished()         whether that has happened; never in the frame of the ask, and with the
//                      engine's settle wait (scripted runs) always the frame after. Poll it from
//                      a routine (`co_await until(...)`).
//   writtenFile()      then the file's path, "" when writing failed (or it never started).
//
// The camera's picture: what the drawing back end drew for it when frames are drawn (its render
// texture, or the screen right after it drew: never the interface drawn over it); otherwise its
// plain background colour.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Texture.h"
#include "platform/media/AudioMixer.h"
#include "platform/media/Mp4Writer.h"

namespace engine {

class Camera;
class Engine;

// A picture of the screen (application screen size, 24-bit RGB) as the frame's drawing left it:
// call it once the frame has been drawn (an end-of-frame routine). When frames are not drawn it is
// the main camera's plain background colour (black without a main camera).
Texture screenPicture(Engine& engine);

class MediaRecorder {
public:
    MediaRecorder(Engine& engine, VideoSettings settings, std::filesystem::path file);
    ~MediaRecorder();
    MediaRecorder(const MediaRecorder&) = delete;
    MediaRecorder& operator=(const MediaRecorder&) = delete;

    bool start(std::string* error = nullptr);
    bool started() const { return writer != nullptr; }
    bool finishing() const { return finishRequested; }

    void attachCamera(Camera& camera);
    void attachScreen();
    void attachAudio(AudioListener& listener);
    void attachMix();
    void endCamera();
    void endAudio();
    void captureFrame();
    void finishWriting();
    bool finished();
    // After finishWriting: blocks until the file is written (or failed), for the end of a run.
    void waitUntilWritten();
    std::string writtenFile() const;

    const std::filesystem::path& file() const { return path; }
    const VideoSettings& settings() const { return config; }
    std::int64_t videoFrames() const { return framesTaken; }

private:
    void takePicture(const Camera* camera);
    void attachAudio(AudioListener* listener);

    Engine& engine;
    VideoSettings config;
    std::filesystem::path path;
    std::unique_ptr<Mp4Writer> writer;
    Ref<Camera> camera;
    bool screen = false;
    Ref<AudioListener> listener;
    bool wholeMix = false;
    std::unique_ptr<AudioMixer::Tap> tap;
    double startTime = 0;
    std::int64_t framesTaken = 0;
    bool finishRequested = false;
    std::int64_t finishAskedAt = 0;
    Texture picture;
    std::optional<Color> filled;
    std::vector<float> heard;
};

}  // namespace engine
