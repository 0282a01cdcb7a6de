#include "shell/backExit.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/ui/Gui.h"

namespace faunix {

ENGINE_NO_ACTIONS(backExit)

engine::Rect backExit::dismissArea(int screenWidth, int screenHeight) {
    const auto w = static_cast<float>(screenWidth);
    const auto h = static_cast<float>(screenHeight);
    return {-0.1f * w, -0.1f * h, 1.2f * w, 1.2f * h};
}

void backExit::onGUI() {
    if (input().getKeyDown(engine::KeyCode::Escape)) {
        if (!openExitMenu) {
            textureExit->setActive(true);
            openExitMenu = true;
            countExit = 0;
        } else if (countExit > quitAfter) {
            engine().application().quit();
            log().info("quit");
        }
    }

    if (openExitMenu) {
        // Counts until it is past the second (not just up to it), so that a frame time that adds
        // up to exactly one second still lets the second press quit.
        if (countExit <= quitAfter) countExit += time().deltaTime;
        const engine::Application& app = engine().application();
        if (engine().service<engine::Gui>().button(dismissArea(app.screenWidth, app.screenHeight))) {
            openExitMenu = false;
            textureExit->setActive(false);
        }
    }
}

}  // namespace faunix
