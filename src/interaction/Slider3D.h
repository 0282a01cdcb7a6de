#pragma once
// Slider3D: a 3D panel that switches between a flat and a 3D presentation when tapped (a press on
// its collider), and starts the sounds of the 3D presentation's items.
//
//   obj3D        [0] the flat presentation, [1] the 3D presentation (its child 0 holds the 26
//                items), [2] optional, shown with the 3D presentation.
//   onMouseDown  flat -> 3D: child 0 of this object moves to (-0.23, 0.188, 3.466855); [0] hidden,
//                [1] and [2] shown; playAudio(i) starts for every item i (0..25) active at the tap.
//                3D -> flat: child 0 moves to (0.2456869, 0.1883923, 3.466855); [0] shown, [1] hidden.
//   playAudio(i) 0.5 s later the sound of item i's child 0 plays (if that child is active and its
//                sound is not playing); 1 s after that the item's own sound plays in a loop (if the
//                item is still active and its sound is not playing).

#include <vector>

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {
class GameObject;
}

namespace faunix {

class Slider3D : public engine::Component {
    ENGINE_COMPONENT(Slider3D)

public:
    static constexpr int itemCount = 26;

    bool menu2d = true;  // the flat presentation is shown
    std::vector<engine::Ref<engine::GameObject>> obj3D;

    void onMouseDown() override;
    engine::Routine playAudio(int i);

private:
    engine::GameObject& presentation(std::size_t slot) const;
    engine::GameObject& item(int i) const;
};

}  // namespace faunix
