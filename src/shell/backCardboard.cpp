/*
 * Checks the Escape key at every update and, when it goes down, loads the scene by index rather
 * than by name.
 */
#include "shell/backCardboard.h"

#include "platform/core/Engine.h"
#include "platform/core/Input.h"

namespace faunix {

ENGINE_NO_ACTIONS(backCardboard)

void backCardboard::update() {
    if (input().getKeyDown(engine::KeyCode::Escape)) engine().scenes().loadScene(backScene);
}

}  // namespace faunix
