#pragma once
// Button: a control that runs its persistent calls when pressed (a pointer click on it, a tap by
// the runner, or press() from code).
//
// press() does nothing (and returns false) unless the button is interactable, active and enabled,
// and every CanvasGroup above it is interactable. Otherwise each call runs in order through the
// target's public actions: an unknown action, a wrong argument or a missing target is logged as an
// error naming the button; an action that throws is logged in the target's name; either way the
// next call still runs. onClick is raised after the calls.
//
// addCall checks the action and its argument against the target's action table at once and
// throws ScriptError when they do not fit, so a scene builder that wires a wrong call fails its
// build (the engine logs "Building scene 'NAME' failed: ...") instead of the press failing later.

#include <string>
#include <vector>

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/ui/EventSystem.h"

namespace engine {

class Button : public Component, public ClickOnlyControl {
    ENGINE_COMPONENT(Button)

public:
    struct Call {
        Ref<Component> target;
        std::string action;
        ActionArg arg;
    };

    bool interactable = true;
    std::vector<Call> calls;
    Event<Button> onClick;

    void addCall(Component& target, std::string action, ActionArg arg = {});
    // Interactable here and in every CanvasGroup above.
    bool isInteractable() const;
    bool press();

    bool receivesPointerEvents() const override { return true; }
    void onPointerClick(const PointerEvent&) override { press(); }
};

}  // namespace engine
