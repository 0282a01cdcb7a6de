/*
 * Combines the settings of the enabled groups from an object up to its root: one refusal is enough
 * to block interaction, while alphas multiply, so two nested groups at 0.5 give 0.25.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"

namespace engine {

ENGINE_NO_ACTIONS(CanvasGroup)

bool CanvasGroup::allowsInteraction(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        for (const CanvasGroup* group : o->getComponents<CanvasGroup>())
            if (group->enabled() && !group->interactable) return false;
    return true;
}

float CanvasGroup::effectiveAlpha(const GameObject& object) {
    float alpha = 1;
    for (const GameObject* o = &object; o; o = o->parent())
        for (const CanvasGroup* group : o->getComponents<CanvasGroup>())
            if (group->enabled()) alpha *= group->alpha;
    return alpha;
}

}  // namespace engine
