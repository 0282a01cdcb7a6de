/*
 * Works out how many pixels a canvas unit covers and whether a canvas is the topmost one, counting
 * disabled canvases above it too.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/EventSystem.h"

namespace engine {

ENGINE_NO_ACTIONS(Canvas)

bool Canvas::isRootCanvas() const {
    for (const GameObject* p = gameObject().parent(); p; p = p->parent())
        if (p->getComponent<Canvas>()) return false;
    return true;
}

float Canvas::screenScale(int screenWidth, int screenHeight) const {
    float factor = scaleFactor;
    if (referenceResolution.x > 0 && referenceResolution.y > 0 && screenWidth > 0 && screenHeight > 0) {
        const float match = std::clamp(matchWidthOrHeight, 0.f, 1.f);
        const float byWidth = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
        const float byHeight = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
        // The mix is made on logarithms: for a 1920 x 1080 reference, a 3840 x 1080 screen gives 1
        // and 0, so a match of 0.5 yields 2^0.5, about 1.41.
        factor *= std::exp2(byWidth + (byHeight - byWidth) * match);
    }
    return factor > 0 && std::isfinite(factor) ? factor : 1.f;
}

void Canvas::awake() { engine().service<EventSystem>(); }

}  // namespace engine
