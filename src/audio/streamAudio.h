#pragma once
// streamAudio: the read-out control of the library view. When its object becomes active it asks
// the read-out service (`url`) whether a recording of the shown animal exists; once the recording
// has arrived and decoded it sits on this object's audio source and a small read-out control is
// drawn near the right edge of the screen, captioned in the stored language ("Read Out" in English;
// the interface text ReadOut, read each time the object becomes active). Tapping it plays the recording once, with the animal
// models turned down to a tenth of their volume, or stops it and turns them up again.
//
//   check            GET url. No control (soundexist false, the reason logged) for: no url, the
//                    service unreachable or an error status, a body containing "File not exist",
//                    a body that is not a JSON object with a non-empty "link", a link that is not
//                    http or https (the web layer also reads file:// addresses; an answer from the
//                    network never gets to read local files), the link failing, or its body not
//                    being a WAV that decodes. soundexist is set only once the clip is on `source`.
//   interface pass   with W × H the screen in pixels and Gui coordinates (origin top left):
//                    at depth -2 the picture soundTex[0] (playing) or soundTex[1] in
//                    (W - 0.22H, 0.68H, 0.09H, 0.09H), the label "<size=S>" + caption + "</size>" in the
//                    style GS in (W - 0.32H, 0.72H, 0.3H, 0.09H), where S is W × 0.013 with up to 7
//                    significant digits and a point, and an invisible button over
//                    (W - 0.32H, 0.68H, 0.3H, 0.13H); then, back at depth 0, the models return to
//                    full volume once the recording is not playing.
//   changeVolume     every library model (MainDataAnimal::current->Animals3D) with an audio source
//                    on its root gets `vol` there and on its first child's source, if any. Nothing
//                    without a hub; missing models, children and sources are skipped.
//   deactivation     stops a running check and always turns the models back to full volume.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Actions.h"
#include "platform/core/ClassInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Texture.h"
#include "platform/io/Json.h"
#include "platform/ui/Gui.h"

namespace engine {
class AudioSource;
class WebRequest;
}  // namespace engine

namespace faunix {

class streamAudio : public engine::Component {
    ENGINE_COMPONENT(streamAudio)

public:
    // The read-out service's answer.
    struct audiolink {
        std::string link;
    };

    static engine::ClassValue<std::string> url;              // the read-out service; empty: no check, no control
    engine::Ref<engine::AudioSource> source;                 // holds the recording (this object's source)
    std::shared_ptr<engine::WebRequest> www;                 // the transfer under way
    static engine::ClassValue<bool> soundexist;              // a recording is on `source`: the control shows
    static engine::ClassValue<bool> checkrunning;            // a check runs
    std::vector<std::shared_ptr<engine::Texture>> soundTex;  // [0] while playing, [1] otherwise
    engine::GuiStyle GS;                                     // the label's style

    // (Re)starts the check for a recording.
    void checkaudiofcn();
    // Sets the volume of the library models (see above).
    void changeVolume(float vol);

    // The size tag's number: W × 0.013 as a float, up to 7 significant digits, "." as the point.
    static std::string sizeTag(int screenWidth);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onGUI() override;

private:
    engine::Routine check();
    // Why the service's answer gives no usable link, or "" with `link` set.
    static std::string linkFrom(const engine::WebRequest& answer, std::string& link);
    // Why a recording cannot be used, or "" when `body` is a WAV that decodes onto the source.
    std::string takeRecording(const std::vector<std::uint8_t>& body);
    // The first library model with an audio source on its root, or nullptr.
    engine::AudioSource* firstModelSource() const;

    engine::RoutineHandle checking;
    engine::Gui* gui = nullptr;
    int labelWidth = -1;  // the screen width labelText was made for
    std::string caption;  // the control's caption in the stored language
    std::string labelText;
};

ENGINE_JSON(streamAudio::audiolink, link)

}  // namespace faunix
