#pragma once
// Image: a picture of an interface (a sprite tinted by colour, optionally filled only in part).
// Headless: the settings are kept for the app and its tests; the rectangle of the object's
// RectTransform is the picture's area and its ray cast target.

#include <memory>

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Texture.h"

namespace engine {

class Image : public Component {
    ENGINE_COMPONENT(Image)

public:
    // How a part fill cuts the picture: from the left edge, from the bottom edge, or clockwise
    // round the centre starting at the top.
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    float fillAmount = 1;  // 0..1; below 1 only that part is drawn
    FillMethod fillMethod = FillMethod::Horizontal;
    bool preserveAspect = false;  // draw the sprite at its own aspect, centred in the rectangle
    bool raycastTarget = true;
};

}  // namespace engine
