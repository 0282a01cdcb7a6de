#pragma once
// backExit: the back key of the main AR scene asks before the app quits.
//
// In the interface pass:
//   - the back key (Escape) opens the exit prompt (textureExit shown, the timer at 0); pressed
//     again once the prompt has been open for more than a second, it quits the app (logs "quit");
//     pressed sooner, it does nothing;
//   - while the prompt is open the timer counts until it is past a second, and an invisible button covering
//     the whole screen (and a tenth beyond each edge) is drawn: a tap anywhere closes the prompt.

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
}

namespace faunix {

class backExit : public engine::Component {
    ENGINE_COMPONENT(backExit)

public:
    static constexpr float quitAfter = 1.0f;  // seconds the prompt must be open before a quit

    engine::Ref<engine::GameObject> textureExit;  // the exit prompt
    bool openExitMenu = false;
    float countExit = 0;

    void onGUI() override;

    // The dismiss button's rectangle in the interface's coordinates (origin top left).
    static engine::Rect dismissArea(int screenWidth, int screenHeight);
};

}  // namespace faunix
