#include "app/DemoVideo.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/media/AudioMixer.h"
#include "platform/media/MediaRecorder.h"

namespace faunix {

namespace {

// Takes the due video frames once each frame has been drawn: created after the drawing back end,
// so its drawFrame comes after the back end's.
class DemoVideoRecorder : public engine::EngineSystem {
public:
    explicit DemoVideoRecorder(engine::Engine& owner) : engine(owner) {}
    void drawFrame() override {
        if (recorder) recorder->captureFrame();
    }

    engine::Engine& engine;
    std::unique_ptr<engine::MediaRecorder> recorder;
};

}  // namespace

bool startDemoVideo(engine::Engine& engine, const std::filesystem::path& file, std::string* error) {
    const engine::AudioSettings audio = engine.service<engine::AudioMixer>().settings();
    engine::VideoSettings settings;
    // The screen's picture, scaled on the worker to at most 1280 pixels wide (sizes even, as
    // H.264 wants them).
    const int screenWidth = std::max(engine.application().screenWidth, 2),
              screenHeight = std::max(engine.application().screenHeight, 2);
    const double scale = std::min(1.0, 1280.0 / screenWidth);
    settings.width = std::max(2, static_cast<int>(std::lround(screenWidth * scale / 2)) * 2);
    settings.height = std::max(2, static_cast<int>(std::lround(screenHeight * scale / 2)) * 2);
    settings.frameRate = 30;
    settings.audioSampleRate = audio.sampleRate;
    settings.audioChannels = audio.channels();
    auto& holder = engine.service<DemoVideoRecorder>();
    auto recorder = std::make_unique<engine::MediaRecorder>(engine, settings, file);
    if (!recorder->start(error)) return false;
    recorder->attachScreen();
    recorder->attachMix();
    holder.recorder = std::move(recorder);
    return true;
}

bool finishDemoVideo(engine::Engine& engine, std::string* error) {
    auto* holder = engine.findService<DemoVideoRecorder>();
    if (!holder || !holder->recorder) return true;
    holder->recorder->finishWriting();
    holder->recorder->waitUntilWritten();
    const bool ok = !holder->recorder->writtenFile().empty();
    if (!ok && error) *error = "the video " + holder->recorder->file().string() + " could not be written";
    holder->recorder.reset();
    return ok;
}

}  // namespace faunix
