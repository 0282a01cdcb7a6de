/*
 * Tells root canvases from nested ones and requests the event system on waking.
 */
#include "platform/Canvas.h"

#include "platform/Engine.h"
#include "platform/EventSystem.h"
#include "platform/GameObject.h"

namespace engine {

ENGINE_NO_ACTIONS(Canvas)

bool Canvas::isRootCanvas() const {
    // A disabled canvas above counts too.
    for (const GameObject* p = gameObject().parent(); p; p = p->parent())
        if (p->getComponent<Canvas>()) return false;
    return true;
}

// Requested only for its effect; the result is unused.
void Canvas::awake() { engine().service<EventSystem>(); }

}  // namespace engine
