#pragma once
// dragHendeler: a letter tile that follows the finger. Its object carries a CanvasGroup.
//
//   drag begins   tet = 0; itemBeingDragged = this letter; startPosition and startParent kept; the
//                 letter stops blocking pointer rays, so the slot under the finger gets the drop
//   each step     tet + 1; the letter's pivot goes to the finger's screen position
//   drag ends     (after any drop) logs "gagal"; itemBeingDragged = none; the letter blocks rays
//                 again; if no slot took it (its parent is still startParent), back to startPosition
// A tile lying in a slot hands drops on to the slot.

#include <cstdint>

#include "platform/core/Actions.h"
#include "platform/core/ClassInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace faunix {

class dragHendeler : public engine::Component {
    ENGINE_COMPONENT(dragHendeler)

public:
    static engine::ClassInstance<engine::GameObject> itemBeingDragged;

    engine::Vector3 startPosition;
    engine::Ref<engine::GameObject> startParent;
    std::int32_t tet = 0;

    bool receivesPointerEvents() const override { return true; }
    bool receivesDrops() const override { return false; }
    void onBeginDrag(const engine::PointerEvent& event) override;
    void onDrag(const engine::PointerEvent& event) override;
    void onEndDrag(const engine::PointerEvent& event) override;
};

}  // namespace faunix
