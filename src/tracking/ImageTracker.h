#pragma once
// ImageTracker: the behaviour of one printed animal card. Lives on the card's image target, which
// also carries the card's own audio source (its first sound; the clip may be empty).
//
// Layout below the target: child 0 is the model root (its active flag, set with the scene, decides
// whether the card shows anything), and the model root's child 0 is the animal, with its own
// looping sound. Every renderer and collider below the target is switched with the animal.
//
//   found   ignored while the library view (menu[6] of the catalogue) is open. Otherwise, when the
//           model root is active: its scale and rotation are reset, renderers and colliders come
//           on, the animal shows and, when the target's sound has a clip and the voice-over
//           module is not showing its loading indicator, the queued sounds start
//           (the card's sound 0.1 s later, the animal's loop 1 s after that; a loss does not cancel
//           them, but sounds on a hidden animal do not play). Then, whatever the model root: a deck
//           card switches the catalogue's deck (not in Japanese), the card counts as tracked and is
//           reported to analytics.
//   lost    (also at start and when the library opens an animal) everything hidden and stopped.
//   library closed (HandleOnCloseLibrary, connected by the scene): a card the tracker still holds
//           as found shows its animal again, as when it was found (tracking was only paused, so
//           no new sighting would come for a card that stayed in view).
//
// A target without an audio source fails when found, after showing its animal: no deck switch,
// no tracking flag, no report. Without a "Data" object carrying the catalogue the target stays as
// it was created and its handlers fail.

#include <string>

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {
class GameObject;
class ImageTarget;
}  // namespace engine

namespace faunix {

class MainDataAnimal;

class ImageTracker : public engine::Component {
    ENGINE_COMPONENT(ImageTracker)

public:
    std::string animalName;  // the animal as reported to analytics
    bool typeCard = false;   // the card belongs to a numbered deck
    int typedeck = 0;        // that deck (0..3)
    engine::Ref<MainDataAnimal> MD;

    // True from a handled found report until the next loss.
    bool isTracked() const { return _isTracked; }

    void awake() override;
    void start() override;

    void OnTracked();
    void OnUntracked();
    void HandleOnOpenLibrary();
    void HandleOnCloseLibrary();
    // The card's queued sounds.
    engine::Routine AnimaPlayQueued();

private:
    engine::GameObject& modelRoot() const;
    engine::GameObject& animalObject() const;
    void switchContent(bool shown);

    engine::Ref<engine::ImageTarget> _imageTarget;
    bool _isTracked = false;
};

}  // namespace faunix
