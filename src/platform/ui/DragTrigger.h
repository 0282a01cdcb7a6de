#pragma once
// DragTrigger: hands an interface object's drag events to listeners set with the scene
// (beginDrag, drag, endDrag), for components that react to drags without being the receiver
// themselves. A drag that starts on a click-only control below it (a button) comes here too.

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace engine {

class DragTrigger : public Component {
    ENGINE_COMPONENT(DragTrigger)

public:
    Event<DragTrigger, const PointerEvent&> beginDrag;
    Event<DragTrigger, const PointerEvent&> drag;
    Event<DragTrigger, const PointerEvent&> endDrag;

    bool receivesPointerEvents() const override { return true; }
    void onBeginDrag(const PointerEvent& event) override { beginDrag.raise(event); }
    void onDrag(const PointerEvent& event) override { drag.raise(event); }
    void onEndDrag(const PointerEvent& event) override { endDrag.raise(event); }
};

}  // namespace engine
