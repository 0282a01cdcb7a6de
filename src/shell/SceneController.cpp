/*
 * Start launches a routine that waits for overlaySeconds and then deactivates loadObj, which must
 * be set by then.
 */
#include "shell/SceneController.h"

#include "platform/core/GameObject.h"

namespace faunix {

ENGINE_NO_ACTIONS(SceneController)

void SceneController::start() { startRoutine(hideOverlay(), "hideOverlay"); }

engine::Routine SceneController::hideOverlay() {
    co_await engine::seconds(overlaySeconds);
    loadObj->setActive(false);
}

}  // namespace faunix
