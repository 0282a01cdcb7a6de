/*
 * Takes pictures of the screen and records the camera to video, then puts both in the gallery.
 * Work that spans frames runs in routines, which wait for the end of a frame, the recorder or the
 * gallery's answer. A stop passes from StopRecord through StopRecording and stopRecording to
 * saveVideoPrompt, with the file's path handed on in videoFilePath. videoRecorder is set from a
 * successful start until its file is finished, and blocks a new start for that time; isRecord
 * follows the on-screen controls instead.
 */
#include "capture/CaptureAndScreenRecordManagerRev.h"

#include <memory>
#include <optional>

#include "capture/SliderHandlerCapture.h"
#include "capture/TimeCounter.h"
#include "catalogue/MainDataAnimal.h"
#include "localisation/LanguageText.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Texture.h"
#include "platform/media/AudioMixer.h"
#include "platform/media/Gallery.h"
#include "platform/media/MediaRecorder.h"
#include "platform/ui/Text.h"
#include "platform/world/Camera.h"

namespace faunix {

ENGINE_ACTIONS(CaptureAndScreenRecordManagerRev, TakeShoot, Klik, StartRecord, StopRecord, StopRecording, NotifOff)

engine::ClassInstance<CaptureAndScreenRecordManagerRev> CaptureAndScreenRecordManagerRev::curr;

namespace {

constexpr int frameRate = 30;
constexpr std::int64_t videoBitRate = 5909760;
// Given in seconds, while the recorder gets the interval in frames: 3 s at 30 frames a second
// makes 90.
constexpr int keyFrameSeconds = 3;

// Waits for a gallery commit's answer; true when it was stored.
struct SaveResult {
    // Empty until the gallery answers, which keeps "no answer yet" apart from a failed save.
    std::optional<bool> ok;
};

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares
// MediaRecorder, and the unique_ptr needs the complete type to delete it.
CaptureAndScreenRecordManagerRev::CaptureAndScreenRecordManagerRev() = default;
CaptureAndScreenRecordManagerRev::~CaptureAndScreenRecordManagerRev() = default;

void CaptureAndScreenRecordManagerRev::start() {
    width = 1280;
    height = 720;
    curr = *this;
    // Opening an animal in the library ends a running recording (and saves it).
    if (MainDataAnimal::current)
        MainDataAnimal::current->onOpenLibrary.add(*this, [this] {
            if (isRecord) StopRecord();
        });
}

// Slider value 0 is photo mode; any other value counts as video mode.
bool CaptureAndScreenRecordManagerRev::photoMode() const { return _sliderHandlerCapture->valueScroll == 0; }

void CaptureAndScreenRecordManagerRev::showNotice(InterfaceText text) {
    m_notif->setActive(true);
    m_notifText->text = shownInterfaceText(engine(), text);
    invoke("NotifOff", 1.f, [this] { NotifOff(); });
}

void CaptureAndScreenRecordManagerRev::NotifOff() { m_notif->setActive(false); }

void CaptureAndScreenRecordManagerRev::TakeShoot() { startRoutine(takeShoot(), "TakeShoot"); }

engine::Routine CaptureAndScreenRecordManagerRev::takeShoot() {
    co_await engine::endOfFrame();
    // Shared with the callback, so the answer has somewhere to go even if this routine ends before
    // the gallery replies.
    auto result = std::make_shared<SaveResult>();
    engine::Gallery& gallery = engine().service<engine::Gallery>();
    auto request = gallery.newSaveRequest();
    request.addImage(engine::screenPicture(engine()));
    gallery.commit(std::move(request), [result](bool ok) { result->ok = ok; });
    co_await engine::until([&result] { return result->ok.has_value(); });
    showNotice(*result->ok ? InterfaceText::ImageSaved : InterfaceText::ImageNotSaved);
}

void CaptureAndScreenRecordManagerRev::Klik() {
    if (photoMode()) {
        log().warning("capture");
        return;
    }
    if (isRecord)
        StopRecord();
    else
        StartRecord();
}

// Returns true only once a recorder runs and is stored in videoRecorder. It leaves the controls
// and isRecord alone, so StartRecord changes them only after success and a pointer press can start
// a recorder by itself.
bool CaptureAndScreenRecordManagerRev::StartRecording() {
    if (recorderBusy()) {
        log().warning("record");
        return false;
    }
    width = 1280;
    height = 720;
    const engine::AudioSettings audio = engine().service<engine::AudioMixer>().settings();
    engine::VideoSettings settings;
    settings.width = width;
    settings.height = height;
    settings.frameRate = frameRate;
    settings.videoBitRate = videoBitRate;
    settings.keyFrameInterval = keyFrameSeconds * frameRate;
    settings.audioSampleRate = audio.sampleRate;
    settings.audioChannels = audio.channels();
    // Recordings are written in the temporary folder (named after the frame they start in, so a
    // new one never reuses a file); the gallery keeps its own copy.
    const std::filesystem::path file = std::filesystem::path(engine().application().temporaryCachePath) / "recordings" /
        ("recording_" + std::to_string(engine().frameCount()) + ".mp4");
    // Held locally until it has started: on failure it is destroyed on return and videoRecorder
    // stays empty, so a later start is not refused as busy.
    auto recorder = std::make_unique<engine::MediaRecorder>(engine(), settings, file);
    std::string error;
    if (!recorder->start(&error)) {
        log().error("Could not start the recording: " + error);
        showNotice(InterfaceText::VideoNotSaved);
        return false;
    }
    recorder->attachCamera(*_Camera);
    if (_Listener) recorder->attachAudio(*_Listener);
    // Must be stored before the frame routine gets to its check, since that routine ends as soon
    // as it finds no recorder.
    videoRecorder = std::move(recorder);
    // The recording's routines are lasting: the library view hides the capture bar while a
    // recording runs, and a pick there stops it; the file is still fed, finished and saved.
    engine::startLastingRoutine(
        *this,
        [](CaptureAndScreenRecordManagerRev& self) -> engine::Routine {
            // Each frame once it has been drawn, until the recording ends.
            for (;;) {
                co_await engine::endOfFrame();
                // Checked again after each wait, because a stop may have begun finishing the
                // recorder, or already released it, in the meantime.
                if (!self.videoRecorder || self.videoRecorder->finishing()) co_return;
                self.videoRecorder->captureFrame();
                co_await engine::nextFrame();
            }
        }(*this),
        "RecordFrames");
    return true;
}

void CaptureAndScreenRecordManagerRev::StartRecord() {
    // StartRecording makes the same check, but returning here first keeps the time label of a
    // running recording from being set to 0.
    if (recorderBusy()) {
        log().warning("record");
        return;
    }
    engine::GameObject& timeLabel = _sliderHandlerCapture->stopRecord->child(0).child(1);
    if (auto* counter = timeLabel.getComponent<TimeCounter>()) counter->timer = 0;
    if (!StartRecording()) return;
    _sliderHandlerCapture->startRecord->setActive(false);
    _sliderHandlerCapture->stopRecord->setActive(true);
    _sliderHandlerCapture->prevButton->setActive(false);
    _sliderHandlerCapture->gameObject().setActive(false);
    isRecord = true;
}

// The controls and isRecord change at once, while finishing the file takes further frames. Until
// that is done videoRecorder is still set, so pressing record again is refused.
void CaptureAndScreenRecordManagerRev::StopRecord() {
    _sliderHandlerCapture->gameObject().setActive(true);
    _sliderHandlerCapture->prevButton->setActive(true);
    _sliderHandlerCapture->startRecord->setActive(true);
    _sliderHandlerCapture->stopRecord->setActive(false);
    isRecord = false;
    StopRecording();
}

void CaptureAndScreenRecordManagerRev::StopRecording() {
    // A second stop during finishing ends here, so the recorder is not finished twice and only one
    // save follows.
    if (!videoRecorder || videoRecorder->finishing()) return;
    // Drops the previous recording's path, so that file cannot be saved again in place of this
    // one.
    videoFilePath.clear();
    engine::startLastingRoutine(*this, stopRecording(), "StopRecording");
}

engine::Routine CaptureAndScreenRecordManagerRev::stopRecording() {
    videoRecorder->finishWriting();
    co_await engine::until([this] { return videoRecorder->finished(); });
    // The path is copied out before the reset destroys the recorder; the reset also allows the
    // next recording to start.
    const std::string written = videoRecorder->writtenFile();
    videoRecorder.reset();
    // An empty path means the finish failed. Leaving here also avoids starting saveVideoPrompt,
    // which would wait for a path that does not come.
    if (written.empty()) {
        log().error("The recording could not be finished");
        co_return;
    }
    // Sets videoFilePath before the prompt starts, so the prompt's first wait finds its condition
    // already met.
    OnRecording(written);
    engine::startLastingRoutine(*this, saveVideoPrompt(), "SaveVideoPrompt");
}

engine::Routine CaptureAndScreenRecordManagerRev::saveVideoPrompt() {
    co_await engine::until([this] { return !videoFilePath.empty(); });
    auto result = std::make_shared<SaveResult>();
    engine::Gallery& gallery = engine().service<engine::Gallery>();
    auto request = gallery.newSaveRequest();
    request.addFile(videoFilePath);
    gallery.commit(std::move(request), [result](bool ok) { result->ok = ok; });
    co_await engine::until([&result] { return result->ok.has_value(); });
    showNotice(*result->ok ? InterfaceText::VideoSaved : InterfaceText::VideoNotSaved);
}

void CaptureAndScreenRecordManagerRev::onPointerDown(const engine::PointerEvent&) {
    if (photoMode()) {
        log().warning("capture");
        return;
    }
    log().warning("record");
    // A recorder started by a press leaves isRecord false, so the recorder itself is tested too.
    // While one is finishing and isRecord is false, the press reaches StartRecording, which
    // refuses it as busy.
    if (isRecord || (videoRecorder && !videoRecorder->finishing()))
        StopRecord();
    else
        StartRecording();
}

}  // namespace faunix
