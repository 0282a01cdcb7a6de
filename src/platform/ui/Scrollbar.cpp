/*
 * Turns drag movement into a clamped value from 0 to 1. onDrag converts a pointer delta into a
 * step and hands it to setValue, which raises the change event; setValueWithoutNotify stores a
 * value silently.
 */
#include "platform/ui/Scrollbar.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace engine {

ENGINE_ACTIONS(Scrollbar, setValue)

void Scrollbar::setValue(float newValue) {
    newValue = mathf::clamp01(newValue);
    if (newValue == value) return;
    value = newValue;
    onValueChanged.raise(value);
}

void Scrollbar::setValueWithoutNotify(float newValue) { value = mathf::clamp01(newValue); }

void Scrollbar::onDrag(const PointerEvent& event) {
    if (!interactable || !CanvasGroup::allowsInteraction(gameObject())) return;
    const RectFrame frame = rectFrame(gameObject());
    const Rect bar = frame.toScreen(frame.rect);
    const bool across = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    // The handle covers part of the bar, so only the rest is travel: a 200 px bar with size 0.2
    // leaves 160, and a 40 px drag adds 0.25.
    const float travel = (across ? bar.width : bar.height) * (1 - mathf::clamp01(size));
    if (travel <= 0) return;
    float step = (across ? event.delta.x : event.delta.y) / travel;
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) step = -step;
    setValue(value + step);
}

void Scrollbar::onEndDrag(const PointerEvent&) { onDragEnded.raise(); }

}  // namespace engine
