#pragma once
// The feeding game's card targets.
//
//   ImageTrackerFeeding        the main feeding scene's cards; food flags in MainData.
//   ImageTrackerFeedingCustom  the variant scene's cards; food flags in MainDataModuleJapan, the
//                              deck switches whatever the language, and the catalogue learns the
//                              card's classAnimal.
//
// A card is a food card (typeObject 1: its slot objectPos, a Foods value) or an animal card (any
// other typeObject). Layout as for ImageTracker: child 0 the model root, its child 0 the animal
// (for an animal card the mover of its feeding behaviour). A food card is shown and hidden through
// its renderers and colliders alone; the mosquito card (slot 3) also switches its first child, the
// swarm.
//
//   start   the catalogue on "Data", the library's open event, then hidden.
//   found   ignored while the library view (menu[6]) shows. When the model root is active, or for
//           slot 3: the sound routine (when the target has an audio source and the voice-over is
//           not loading), renderers and colliders on; a food card sets its flag (slot 3 also shows
//           the target and its swarm and sets the catch count and the frog animator's "mosquito"
//           to 0); an animal card shows its animal back at the centre of the card, facing its
//           starting way; a deck card switches the deck (the custom card then also sets the catalogue's
//           classAnimal). Then tracked. No analytics.
//   lost    (also at start and when the library opens an animal) renderers and colliders off; a
//           food card clears its flag (slot 3 hides the swarm), an animal card hides its animal.
//           Not tracked. No sound is stopped.
//   AnimaPlayQueued   0.5 s; the target's sound once if the target is active; 1 s; the animal's
//           sound, looping, if the animal is active.
//
// A food slot outside 0..8 fails the handler, logged; two cards on one slot share it (the first
// one lost clears it).

#include <cstdint>
#include <string>

#include "games/feeding/MainData.h"
#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {
class Animator;
class GameObject;
class ImageTarget;
}  // namespace engine

namespace faunix {

class MainDataAnimal;

class FeedingCardTarget : public engine::Component {
public:
    std::string animalName;  // not used by the handlers
    bool typeCard = false;
    int typedeck = 0;
    engine::Ref<MainDataAnimal> MD;
    std::int32_t typeObject = 0;         // objectType: 1 food card, otherwise an animal card
    std::int32_t objectPos = 0;          // a food card's slot (Foods)
    engine::Ref<engine::Animator> anim;  // the frog's animator (the mosquito card)

    bool isTracked() const { return _isTracked; }

    void awake() override;
    void start() override;

    void OnTracked();
    void OnUntracked();
    void HandleOnOpenLibrary() { OnUntracked(); }
    void HandleOnCloseLibrary() {}
    engine::Routine AnimaPlayQueued();

protected:
    // The card's registry flag for its slot.
    virtual bool& foodFlag() = 0;
    virtual void resetCatches() = 0;
    // The deck switch of a deck card, and what follows it.
    virtual void switchDeck(MainDataAnimal& catalogue) = 0;
    virtual void startSounds() = 0;

private:
    engine::Ref<engine::ImageTarget> _imageTarget;
    bool _isTracked = false;
};

class ImageTrackerFeeding : public FeedingCardTarget {
    ENGINE_COMPONENT(ImageTrackerFeeding)

protected:
    bool& foodFlag() override { return MainData::flag(objectPos); }
    void resetCatches() override { MainData::frogAnimCount = 0; }
    void switchDeck(MainDataAnimal& catalogue) override;
    void startSounds() override;
};

class ImageTrackerFeedingCustom : public FeedingCardTarget {
    ENGINE_COMPONENT(ImageTrackerFeedingCustom)

public:
    std::string classAnimal;  // the animal class the card stands for

protected:
    bool& foodFlag() override { return MainDataModuleJapan::flag(objectPos); }
    void resetCatches() override { MainDataModuleJapan::frogAnimCount = 0; }
    void switchDeck(MainDataAnimal& catalogue) override;
    void startSounds() override;
};

}  // namespace faunix
