#pragma once
// CanvasGroup: settings shared by an interface object and everything below it. A group that does
// not block ray casts lets the pointer through its whole subtree; a group that is not interactable
// switches off the controls below it. alpha multiplies the subtree's opacity.

#include "platform/core/Actions.h"
#include "platform/core/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
    ENGINE_COMPONENT(CanvasGroup)

public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    // Every enabled group on the object and above it allows interaction.
    static bool allowsInteraction(const GameObject& object);
    // The product of the alphas of the enabled groups on the object and above it.
    static float effectiveAlpha(const GameObject& object);
};

}  // namespace engine
