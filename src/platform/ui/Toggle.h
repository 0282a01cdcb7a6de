#pragma once
// Toggle: an on/off control (a check box). A click flips it when it is interactable (here and in
// every CanvasGroup above); setIsOn raises onValueChanged only when the value changes.

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/EventSystem.h"

namespace engine {

class Toggle : public Component, public ClickOnlyControl {
    ENGINE_COMPONENT(Toggle)

public:
    bool isOn = true;
    bool interactable = true;
    Event<Toggle, bool> onValueChanged;

    void setIsOn(bool value);
    void setIsOnWithoutNotify(bool value) { isOn = value; }
    bool isInteractable() const;

    bool receivesPointerEvents() const override { return true; }
    void onPointerClick(const PointerEvent&) override;
};

}  // namespace engine
