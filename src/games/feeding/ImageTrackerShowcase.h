#pragma once
// ImageTrackerShowcase: a card that brings up the product showcase and puts the capture buttons
// away while it is seen; it can also be a food card of the feeding registry (MainData).
//
//   awake  takes the image target, subscribes found and lost, and runs OnUntracked.
//   found  shows `showase`, activates the model root (child 0) when it has children and hides
//          `grupCapture`; renderers and colliders below the target on; a food card (typeObject 1)
//          sets its slot objectPos, and the mosquito slot (3) also activates the target and sets
//          the catch count and the frog animator's "mosquito" to 0 (the swarm is left alone).
//   lost   with `showase` set: hides it and shows `grupCapture` again; deactivates the model root
//          when it has children; renderers and colliders off; a food card clears its slot.
//
// It ignores the library view and plays no sound, switches no deck and keeps no tracking flag.
// Without `showase` the first found fails, logged; so does a target without a model root, and a
// food slot outside 0..8; the references and the model root are checked before anything changes.
// A lost report without `showase` leaves the capture buttons alone.
//
// It reads the feeding game's registry, so it lives with the game (what it shares with the other
// card kinds is in tracking/CardContent.h).

#include <cstdint>
#include <string>

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Animator;
class GameObject;
class ImageTarget;
}  // namespace engine

namespace faunix {

class ImageTrackerShowcase : public engine::Component {
    ENGINE_COMPONENT(ImageTrackerShowcase)

public:
    std::string animalName;                       // not used by the handlers
    engine::Ref<engine::GameObject> showase;      // the showcase shown while the card is seen
    engine::Ref<engine::GameObject> grupCapture;  // the capture buttons, hidden meanwhile
    std::int32_t typeObject = 0;                  // objectType: 1 food card
    std::int32_t objectPos = 0;                   // a food card's slot (Foods)
    engine::Ref<engine::Animator> anim;           // the frog's animator (the mosquito slot)

    void awake() override;

    void OnTracked();
    void OnUntracked();

private:
    engine::GameObject& modelRoot() const;

    engine::Ref<engine::ImageTarget> _imageTarget;
};

}  // namespace faunix
