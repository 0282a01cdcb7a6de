#pragma once
// Scrollbar: a value from 0 to 1 set by dragging its handle along the bar (or from code). size is
// the handle's share of the bar (0..1). setValue clamps and raises onValueChanged on a change.

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace engine {

class Scrollbar : public Component {
    ENGINE_COMPONENT(Scrollbar)

public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float value = 0;
    float size = 0.2f;
    Direction direction = Direction::LeftToRight;
    bool interactable = true;
    Event<Scrollbar, float> onValueChanged;
    // Raised when a drag of the handle ends (the bar keeps the value the pointer left).
    Event<Scrollbar> onDragEnded;

    void setValue(float newValue);
    void setValueWithoutNotify(float newValue);

    bool receivesPointerEvents() const override { return true; }
    // Dragging moves the handle with the pointer along the bar.
    void onDrag(const PointerEvent& event) override;
    void onEndDrag(const PointerEvent& event) override;
};

}  // namespace engine
