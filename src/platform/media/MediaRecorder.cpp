/*
 * Records the pictures and sound of the running engine into one video file. start opens the writer
 * and notes the engine time; captureFrame then adds the pictures due by that clock, and the audio
 * tap adds sound whenever the mixer hands out a block. start must come before an audio attach,
 * since a tap is made only with an open writer. finishWriting detaches both inputs and asks the
 * writer to end, and finished is then polled in later frames.
 */
#include "platform/media/MediaRecorder.h"

#include "platform/render/Graphics.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/Engine.h"
#include "platform/core/Routine.h"
#include "platform/world/Camera.h"

namespace engine {

namespace {

// Out-of-range values are clamped before the conversion, so 1.2 gives 255; 0.5 gives 127.5, which
// rounds to 128.
std::uint8_t channel(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); }

void fill(Texture& picture, Color colour) {
    const std::uint8_t rgba[4] = {channel(colour.r), channel(colour.g), channel(colour.b), 255};
    std::vector<std::uint8_t>& pixels = picture.rgba();
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4)
        std::copy(rgba, rgba + 4, pixels.begin() + static_cast<std::ptrdiff_t>(i));
}

}  // namespace

Texture screenPicture(Engine& engine) {
    const Application& app = engine.application();
    if (Graphics* graphics = engine.findService<Graphics>(); graphics && graphics->running()) {
        const Texture& drawn = graphics->screen();
        // A drawn picture of another size is passed over for the plain one below, so the result
        // has the application's screen size either way.
        if (drawn.width() == app.screenWidth && drawn.height() == app.screenHeight) return Texture::opaqueCopy(drawn);
    }
    Texture picture(app.screenWidth, app.screenHeight, TextureFormat::RGB24);
    if (const Camera* main = Camera::main(engine)) fill(picture, main->backgroundColor);
    return picture;
}

MediaRecorder::MediaRecorder(Engine& owner, VideoSettings settings, std::filesystem::path file)
    : engine(owner), config(settings), path(std::move(file)), picture(settings.width, settings.height) {}

MediaRecorder::~MediaRecorder() { endCamera(); }  // an unfinished writer finishes its file as it goes

bool MediaRecorder::start(std::string* error) {
    // A second start changes nothing: the open file and its start time stay. After a failed start
    // the writer is null, so another attempt is possible.
    if (writer) return true;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    writer = Mp4Writer::open(path, config, error);
    // Time zero of the video, from which captureFrame counts the frames due.
    startTime = engine.time().time;
    return writer != nullptr;
}

void MediaRecorder::attachScreen() {
    endCamera();
    screen = true;
}

void MediaRecorder::attachCamera(Camera& c) {
    // Lets go of the previous camera and clears the screen flag, so only one picture source is
    // attached at a time.
    endCamera();
    camera = Ref<Camera>(c);
    if (Graphics* graphics = engine.findService<Graphics>()) graphics->keepCameraPicture(c);
}

void MediaRecorder::attachMix() {
    wholeMix = true;
    attachAudio(nullptr);
}

void MediaRecorder::attachAudio(AudioListener& l) {
    wholeMix = false;
    attachAudio(&l);
}

void MediaRecorder::attachAudio(AudioListener* l) {
    listener = Ref<AudioListener>(l);
    // A tap already running is kept: it reads listener and wholeMix for each block, so changing
    // those fields is enough to switch the source.
    if (!writer || !config.audio || tap) return;
    tap = std::make_unique<AudioMixer::Tap>(engine.service<AudioMixer>(), [this](std::span<const float> block) {
        if (!writer || finishRequested) return;
        const bool on = wholeMix || (listener && listener->isActiveAndEnabled());
        // An absent or disabled listener gives gain 0 rather than no block, so silence of the same
        // length is written and the sound keeps its place in time.
        const float gain = !on ? 0.f : wholeMix ? 1.f : std::clamp(listener->volume, 0.f, 1.f);
        const auto mixChannels =
            static_cast<std::size_t>(std::max(engine.service<AudioMixer>().settings().channels(), 1));
        // A block of 1600 samples from a stereo mix is 800 frames; the minimum of one channel
        // above keeps this from dividing by zero.
        const std::size_t frames = block.size() / mixChannels;
        const auto channels = static_cast<std::size_t>(std::max(config.audioChannels, 0));
        heard.assign(frames * channels, 0.f);
        // Each file channel takes the mix channel of the same index, or the last one if the mix
        // has fewer. A mono mix fills both channels of a stereo file, and a stereo mix gives a
        // mono file its first channel only.
        for (std::size_t f = 0; f < frames; ++f)
            for (std::size_t c = 0; c < channels; ++c)
                heard[f * channels + c] = gain * block[f * mixChannels + std::min(c, mixChannels - 1)];
        writer->addAudio(heard);
    });
}

// Takes back the request made in attachCamera, so Graphics does not go on keeping a picture for a
// recorder that no longer uses it.
void MediaRecorder::endCamera() {
    if (Camera* c = camera.get())
        if (Graphics* graphics = engine.findService<Graphics>()) graphics->forgetCameraPicture(*c);
    camera = Ref<Camera>();
    screen = false;
}

void MediaRecorder::endAudio() {
    tap.reset();
    listener = Ref<AudioListener>();
    wholeMix = false;
}

void MediaRecorder::takePicture(const Camera* c) {
    // What the camera drew this frame, without the interface drawn over it, or the whole screen
    // (the writer scales it to the video's size on its worker).
    if (Graphics* graphics = engine.findService<Graphics>(); graphics && graphics->running()) {
        const Texture* drawn = c ? graphics->cameraPicture(*c) : &graphics->screen();
        // A camera without a drawn picture yet falls through to the plain background, so the frame
        // that is due is still written.
        if (drawn && drawn->width() > 0 && drawn->height() > 0) {
            filled.reset();
            writer->addFrame(drawn->rgba(), drawn->width(), drawn->height());
            return;
        }
    }
    // Nothing drawn: the camera's plain background (filled again only when it changes).
    const Camera* plain = c ? c : Camera::main(engine);
    const Color colour = plain ? plain->backgroundColor : Color{0, 0, 0, 1};
    if (filled != colour) {
        fill(picture, colour);
        filled = colour;
    }
    writer->addFrame(picture.rgba(), picture.width(), picture.height());
}

void MediaRecorder::captureFrame() {
    if (!writer || finishRequested || (!camera && !screen)) return;
    const double elapsed = engine.time().time - startTime;
    // Video frame n is due at n / frameRate, the first at once: at 30 frames a second, 0 s gives 1
    // due and 0.1 s gives 4. The small addend keeps a product such as 2.9999999 from being floored
    // to 2.
    const auto due = static_cast<std::int64_t>(std::floor(elapsed * config.frameRate + 1e-6)) + 1;
    // A slow engine frame repeats its picture to fill the gap: at 10 engine frames and 30 video
    // frames a second each is added three times. A fast engine finds nothing due in some frames.
    while (framesTaken < due) {
        takePicture(camera.get());
        ++framesTaken;
    }
}

void MediaRecorder::finishWriting() {
    if (!writer || finishRequested) return;
    finishRequested = true;
    finishAskedAt = engine.frameCount();
    // Both inputs are detached before the writer is told to finish, so no sound or picture follows
    // the end.
    endAudio();
    endCamera();
    writer->finish();
}

bool MediaRecorder::finished() {
    if (!writer) return true;
    // The frame that asked for the finish still gets false, even if the writer is done already, so
    // the answer can turn true only from the next frame on.
    if (!finishRequested || engine.frameCount() <= finishAskedAt) return false;
    // With a settle wait the call blocks for the writer up to that limit; otherwise it only looks.
    if (!writer->done() && engine.settleWait() > 0) writer->waitFor(engine.settleWait());
    return writer->done();
}

void MediaRecorder::waitUntilWritten() {
    if (writer && finishRequested) writer->wait();
}

std::string MediaRecorder::writtenFile() const {
    // The empty string stands alike for a recording never started, one still being written and one
    // that failed.
    return writer && writer->done() && writer->ok() ? path.string() : std::string();
}

}  // namespace engine
