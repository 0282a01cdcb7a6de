/*
 * Copies the grandparent's world rotation onto this object at every update, which cancels any turn
 * the parent adds.
 */
#include "shell/rotationLock.h"

#include "platform/core/GameObject.h"

namespace faunix {

ENGINE_NO_ACTIONS(rotationLock)

void rotationLock::update() {
    engine::GameObject* parent = gameObject().parent();
    // A root object and a direct child of a root both end up with null here.
    engine::GameObject* grandparent = parent ? parent->parent() : nullptr;
    if (!grandparent) throw engine::MissingReference("rotationLock needs a parent's parent to follow");
    transform().setRotation(grandparent->transform().rotation());
}

}  // namespace faunix
