#pragma once
// Image: a picture of an interface (a sprite tinted by colour, optionally filled only in part).
// Headless: the settings are kept for the app and its tests; the rectangle of the object's
// RectTransform is the picture's area and its ray cast target.

#include <memory>

#include "platform/Actions.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Texture.h"

namespace engine {

class Image : public Component {
    ENGINE_COMPONENT(Image)

public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    float fillAmount = 1;  // 0..1
    bool raycastTarget = true;
};

}  // namespace engine
