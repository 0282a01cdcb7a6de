#pragma once
// Toggle: an on/off control (a check box). A click flips it when it is interactable (here and in
// every CanvasGroup above); setIsOn raises onValueChanged only when the value changes.

#include "platform/Actions.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/EventSystem.h"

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
