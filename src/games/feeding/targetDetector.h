#pragma once
// The food detectors of the feeding animal cards: while the card of the animals' food is tracked,
// they tell the animals' feeding behaviour that their food is in sight.
//
//   targetDetector   the main feeding scene: ImageTrackerFeeding food cards, AnimalsAI3 animals;
//                    it also turns the AR menu's animals back to their default angle.
//   targetDetectors  the variant scene: ImageTrackerFeedingCustom cards, AnimalsAI animals.
//
// On the animal card's target. `AI` is the behaviour on the first child of its first child; for a
// group card (animalType 0) `AI2` and `AI3` are on the first child of its second and third
// children.
//
//   start        takes the behaviours.
//   onEnable     stops a running check and starts a new one; onDisable stops it.
//   check        first pass: no check. Every later pass, 0.2 s apart: with `_targetFood` set, when
//                the tracker found among its parents is tracked, every behaviour is marked
//                `detected` (a food card not tracked changes nothing: the behaviour clears the
//                mark once its animal walked home); without `_targetFood` every mark is cleared.
//                Each pass fetches any behaviour still missing.
//
// A group card without three holders fails its lookups, logged.

#include <cstdint>

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {
class GameObject;
}

namespace faunix {

class AnimalsAI;
class AnimalsAI3;
class ImageTrackerFeeding;
class ImageTrackerFeedingCustom;

template <class Behaviour, class Tracker, bool turnsBack>
class FoodDetector : public engine::Component {
public:
    engine::Ref<engine::GameObject> _targetFood;  // an object on the food card
    std::int32_t animalType = 1;                  // 0: a group of three animals
    engine::Ref<Behaviour> AI;
    engine::Ref<Behaviour> AI2;
    engine::Ref<Behaviour> AI3;

    void start() override;
    void onEnable() override;
    void onDisable() override;

    engine::Routine checkRoutine();

private:
    bool group() const { return animalType == 0; }
    void fetchMissing();
    void mark(bool detected);

    engine::RoutineHandle _checkRoutine;
};

class targetDetector : public FoodDetector<AnimalsAI3, ImageTrackerFeeding, true> {
    ENGINE_COMPONENT(targetDetector)
};

class targetDetectors : public FoodDetector<AnimalsAI, ImageTrackerFeedingCustom, false> {
    ENGINE_COMPONENT(targetDetectors)
};

}  // namespace faunix
