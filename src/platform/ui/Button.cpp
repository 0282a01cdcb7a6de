/*
 * Stores the calls wired to a button and runs them on a press: addCall refuses a mismatched action
 * before it reaches the list, and press works through the list in order, then raises onClick.
 */
#include "platform/ui/Button.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace engine {

ENGINE_NO_ACTIONS(Button)

void Button::addCall(Component& target, std::string action, ActionArg arg) {
    if (const std::string mismatch = actionMismatch(target, action, arg); !mismatch.empty())
        throw ScriptError("Button '" + gameObject().path() + "': " + mismatch);
    calls.push_back({Ref<Component>(target), std::move(action), std::move(arg)});
}

bool Button::isInteractable() const { return interactable && CanvasGroup::allowsInteraction(gameObject()); }

bool Button::press() {
    if (!isActiveAndEnabled() || !isInteractable()) return false;
    // Built before the calls run, so error messages don't depend on what a call does to the
    // button's object or its path.
    const std::string who = "Button '" + gameObject().path() + "': ";
    const std::vector<Call> running = calls;  // a call may rewire the button
    for (const Call& call : running) {
        Component* target = call.target.get();
        if (!target) {
            log().error(who + "the target of '" + call.action + "' is missing");
            continue;
        }
        try {
            const ActionCall result = callAction(*target, call.action, call.arg);
            if (!result.ran) log().error(who + result.error);
        } catch (const std::exception& error) {
            engine().reportFailure(*target, call.action, error);
        }
    }
    // Reached even when calls failed or the list is empty: true means the press was accepted, not
    // that its calls succeeded.
    onClick.raise();
    return true;
}

}  // namespace engine
