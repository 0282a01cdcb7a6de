#pragma once
// Canvas: the root of an interface. A root canvas fills the screen: its size in canvas units is the
// screen size divided by scaleFactor, and everything below it is drawn (and hit) scaled by it.
// Canvases with a higher sortingOrder are in front. A nested canvas is part of its root's interface.
// An enabled canvas makes sure the engine's EventSystem runs.

#include "platform/Actions.h"
#include "platform/Component.h"

namespace engine {

class Canvas : public Component {
    ENGINE_COMPONENT(Canvas)

public:
    float scaleFactor = 1;
    int sortingOrder = 0;

    // No Canvas above this one.
    bool isRootCanvas() const;

    void awake() override;
};

}  // namespace engine
