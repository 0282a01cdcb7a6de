#pragma once
// Canvas: the root of an interface. A root canvas fills the screen: its size in canvas units is the
// screen size divided by scaleFactor, and everything below it is drawn (and hit) scaled by it.
// Canvases with a higher sortingOrder are in front. A nested canvas is part of its root's interface.
// An enabled canvas makes sure the engine's EventSystem runs.
//
// With a referenceResolution, an interface laid out for that screen size keeps its proportions on
// any other: the factor grows with the screen, from its width (matchWidthOrHeight 0) or its height
// (1) or, between, a geometric mix of the two; scaleFactor multiplies it.

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class Canvas : public Component {
    ENGINE_COMPONENT(Canvas)

public:
    float scaleFactor = 1;
    int sortingOrder = 0;
    Vector2 referenceResolution{0, 0};  // zero: sizes in screen pixels times scaleFactor
    float matchWidthOrHeight = 0.5f;

    // The factor from canvas units to pixels on a screen of that size (1 for a factor that is not
    // positive).
    float screenScale(int screenWidth, int screenHeight) const;

    // No Canvas above this one.
    bool isRootCanvas() const;

    void awake() override;
};

}  // namespace engine
