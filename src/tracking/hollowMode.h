#pragma once
// hollowMode: the hollow mode scene's controller. objEdit3 holds one set per animal, shown one at
// a time; every set has four views of its animal, and each view's second child is the holder that
// a pinch scales (interaction/HollowControl.h).
//
//   start          0.25 s later: objEdit3 shown, posAnimal 0, typeLib the stored "typeLib" (1 when
//                  absent; it is only logged).
//   changeAnimal   (button: 0 next, 1 previous) hides the set on show, steps with wrap-around
//                  (next from the last set goes to 0, previous from 0 to the last), shows the new
//                  set and resets the scale of the holder of each of its first four views.
//   nextGenerator  (type 1: -1, type 0: +1, anything else: nothing) warns "TYPE: " + typeLib and
//                  "posanimal: " + posAnimal (before the step), then steps.
//   backScene      (button) opens the AR scene with the feeding card sets at once.
// A set with fewer than four views, or a view without a holder, fails the change, logged, with
// the new set shown and the views before the missing one reset.

#include <cstdint>

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {
class GameObject;
}

namespace faunix {

class hollowMode : public engine::Component {
    ENGINE_COMPONENT(hollowMode)

public:
    static constexpr std::size_t viewCount = 4;

    engine::Ref<engine::GameObject> objEdit3;  // parent of the sets
    int posAnimal = 0;                         // the set on show
    std::int32_t typeLib = 2;                  // the card deck, only logged

    void start() override;

    void changeAnimal(int direction);
    void nextGenerator(int direction);
    void backScene();

private:
    engine::Routine startShow();
    engine::GameObject& set(int index) const;
};

}  // namespace faunix
