#pragma once
// RawImage: an interface picture that shows a whole texture or a camera's render texture (the
// stereo viewer's eye images). Headless: the settings are kept for the app and its tests; like an
// Image, the rectangle of the object's RectTransform is its area and, while the component is
// enabled and raycastTarget is set, a ray cast target.

#include <memory>

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Texture.h"
#include "platform/world/Camera.h"

namespace engine {

class RawImage : public Component {
    ENGINE_COMPONENT(RawImage)

public:
    std::shared_ptr<Texture> texture;              // a picture, or
    std::shared_ptr<RenderTexture> renderTexture;  // what a camera draws into (shown when set)
    Color color = Color::white();
    Rect uvRect{0, 0, 1, 1};  // the part of the texture shown, in fractions
    bool raycastTarget = true;
};

}  // namespace engine
