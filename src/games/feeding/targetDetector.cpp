/*
 * Polls about every 0.2 seconds while the component is enabled and passes the sight of a tracked
 * food card on to one or three animal behaviours through their detected flag. start and
 * fetchMissing fill the behaviour references, mark writes the flag through them, and checkRoutine
 * runs both in a loop. One template body serves both components; turnsBack decides at compile time
 * whether the AR menu is turned back as well.
 */
#include "games/feeding/targetDetector.h"

#include "games/feeding/AnimalsAI.h"
#include "games/feeding/ImageTrackerFeeding.h"
#include "platform/core/GameObject.h"
#include "shell/ARMenu.h"

namespace faunix {

ENGINE_NO_ACTIONS(targetDetector)
ENGINE_NO_ACTIONS(targetDetectors)

namespace {

template <class Behaviour>
engine::Ref<Behaviour> behaviourBelow(const engine::GameObject& card, std::size_t holder) {
    return engine::Ref<Behaviour>(card.child(holder).child(0).getComponent<Behaviour>());
}

}  // namespace

template <class Behaviour, class Tracker, bool turnsBack>
void FoodDetector<Behaviour, Tracker, turnsBack>::start() {
    AI = behaviourBelow<Behaviour>(gameObject(), 0);
    if (group()) {
        AI2 = behaviourBelow<Behaviour>(gameObject(), 1);
        AI3 = behaviourBelow<Behaviour>(gameObject(), 2);
    }
}

template <class Behaviour, class Tracker, bool turnsBack>
void FoodDetector<Behaviour, Tracker, turnsBack>::onEnable() {
    // A loop from an earlier enable is stopped first, so two loops never write the marks side by
    // side.
    if (_checkRoutine) stopRoutine(_checkRoutine);
    _checkRoutine = startRoutine(checkRoutine(), "checkRoutine");
}

template <class Behaviour, class Tracker, bool turnsBack>
void FoodDetector<Behaviour, Tracker, turnsBack>::onDisable() {
    if (_checkRoutine) stopRoutine(_checkRoutine);
    _checkRoutine = {};
}

template <class Behaviour, class Tracker, bool turnsBack>
void FoodDetector<Behaviour, Tracker, turnsBack>::fetchMissing() {
    if (!AI) AI = behaviourBelow<Behaviour>(gameObject(), 0);
    if (!group()) return;
    if (!AI2) AI2 = behaviourBelow<Behaviour>(gameObject(), 1);
    if (!AI3) AI3 = behaviourBelow<Behaviour>(gameObject(), 2);
}

template <class Behaviour, class Tracker, bool turnsBack>
void FoodDetector<Behaviour, Tracker, turnsBack>::mark(bool detected) {
    AI.require().detected = detected;
    if (!group()) return;
    AI2.require().detected = detected;
    AI3.require().detected = detected;
}

template <class Behaviour, class Tracker, bool turnsBack>
engine::Routine FoodDetector<Behaviour, Tracker, turnsBack>::checkRoutine() {
    // The first pass only fetches, so the behaviours have been looked up before mark needs them,
    // even when start has not run yet.
    for (bool first = true;; first = false) {
        if (!first) {
            if (engine::GameObject* food = _targetFood.get()) {
                const Tracker* card = food->getComponentInParent<Tracker>();
                if (card && card->isTracked()) {
                    mark(true);
                    // This repeats on every pass for as long as the food card stays tracked, not
                    // just once when it is found.
                    if constexpr (turnsBack) ARMenu::curr.require().rotateToDefault();
                }
            } else {
                mark(false);
            }
        }
        fetchMissing();
        co_await engine::seconds(0.2);
    }
}

// The member bodies live in this source file, so each combination used as a base class has to be
// instantiated here or it will not link.
template class FoodDetector<AnimalsAI3, ImageTrackerFeeding, true>;
template class FoodDetector<AnimalsAI, ImageTrackerFeedingCustom, false>;

}  // namespace faunix
