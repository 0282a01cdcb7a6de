#pragma once
// slot: one place of the spelling row. A letter dropped on it moves in (at its centre); when the
// slot already holds a letter, the two change places: the held one goes where the dropped one came
// from. Then HasChanged is raised on the nearest IHasChanged above the slot.
//
//   emptySlot   the slot refuses drops (the space piece and the end piece)
//   item()      the slot's first child, or null when it has none
// A drop with no letter being dragged (a drag begun on an empty slot) changes nothing.

#include "platform/core/Actions.h"
#include "platform/core/Component.h"

namespace engine {
class GameObject;
}

namespace faunix {

class slot : public engine::Component {
    ENGINE_COMPONENT(slot)

public:
    bool emptySlot = false;

    engine::GameObject* item() const;

    bool receivesPointerEvents() const override { return true; }
    void onDrop(const engine::PointerEvent& event) override;
};

}  // namespace faunix
