/*
 * Flips a stored on/off value on a click, through setIsOn, which stores the new value before
 * raising the event so handlers reading isOn see it.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/CanvasGroup.h"

namespace engine {

ENGINE_NO_ACTIONS(Toggle)

void Toggle::setIsOn(bool value) {
    if (value == isOn) return;
    isOn = value;
    onValueChanged.raise(isOn);
}

bool Toggle::isInteractable() const { return interactable && CanvasGroup::allowsInteraction(gameObject()); }

void Toggle::onPointerClick(const PointerEvent&) {
    if (isActiveAndEnabled() && isInteractable()) setIsOn(!isOn);
}

}  // namespace engine
