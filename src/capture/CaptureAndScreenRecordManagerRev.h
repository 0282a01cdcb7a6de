#pragma once
// CaptureAndScreenRecordManagerRev: photos and videos of the AR view into the gallery.
//
//   start            width x height = 1280 x 720; curr = this; from now on an animal opened in the
//                    library (MainDataAnimal::onOpenLibrary) ends a running recording.
//   TakeShoot()      at the end of the frame (everything drawn, interface included) a 24-bit
//                    picture of the screen goes to the gallery; the notice says "image has been
//                    saved" or "image has fail to saved" (in English; each language has its own
//                    words in its interface texts) and hides 1 s later.
//   Klik()           the record control: in photo mode only the warning "capture"; otherwise
//                    StopRecord() while recording, else StartRecord().
//   StartRecord()    the stop control's time label back to 0, the recorder started (1280 x 720,
//                    30 fps, H.264 at 5,909,760 bit/s, a key frame every 3 s, the engine's audio
//                    rate and speaker channels, picture from _Camera, sound through _Listener),
//                    record control, previous control and the slider hidden, stop control shown.
//   StopRecord()     the controls back, then the recorder finished and this recording's file
//                    saved to the gallery ("Video has been saved" / "Video has fail to saved").
//   pointer press    on the manager's own object: photo mode warns "capture"; video mode warns
//                    "record", then stops the running recording, or starts a recorder alone.
//
// One recorder at a time: a start while one records or finishes does nothing but warn "record".
// videoFilePath is cleared at each stop and holds only the file this recording wrote; a finish
// that fails saves nothing and shows no notice. A recorder that cannot start logs why and shows
// the failure notice.

#include <memory>
#include <string>

#include "localisation/InterfaceText.h"
#include "platform/core/Actions.h"
#include "platform/core/ClassInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {
class AudioListener;
class Camera;
class GameObject;
class MediaRecorder;
class Text;
class Texture;
}  // namespace engine

namespace faunix {

class SliderHandlerCapture;

class CaptureAndScreenRecordManagerRev : public engine::Component {
    ENGINE_COMPONENT(CaptureAndScreenRecordManagerRev)

public:
    static engine::ClassInstance<CaptureAndScreenRecordManagerRev> curr;

    CaptureAndScreenRecordManagerRev();
    ~CaptureAndScreenRecordManagerRev() override;

    bool isRecord = false;
    engine::Ref<SliderHandlerCapture> _sliderHandlerCapture;
    engine::Ref<engine::Camera> _Camera;
    engine::Ref<engine::AudioListener> _Listener;
    engine::Ref<engine::GameObject> m_notif;
    engine::Ref<engine::Text> m_notifText;
    int width = 1280;
    int height = 720;
    std::unique_ptr<engine::MediaRecorder> videoRecorder;  // with its camera and audio inputs
    std::string videoFilePath;

    void start() override;
    void onPointerDown(const engine::PointerEvent& event) override;

    void TakeShoot();
    void Klik();
    void StartRecord();
    void StopRecord();
    void StopRecording();
    void OnRecording(std::string path) { videoFilePath = std::move(path); }
    void NotifOff();

    // A recorder exists (recording or finishing).
    bool recorderBusy() const { return videoRecorder != nullptr; }

private:
    bool StartRecording();
    engine::Routine takeShoot();
    engine::Routine stopRecording();
    engine::Routine saveVideoPrompt();
    void showNotice(InterfaceText text);
    bool photoMode() const;
};

}  // namespace faunix
