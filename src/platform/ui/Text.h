#pragma once
// Text: a label of an interface. Headless: the settings are kept for the app and its tests; the
// rectangle of the object's RectTransform is the label's area and its ray cast target.

#include <string>

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Fractions of the free space left of / above the content: (0, 0) for UpperLeft, (1, 1) for LowerRight.
Vector2 anchorFractions(TextAnchor anchor);

class Text : public Component {
    ENGINE_COMPONENT(Text)

public:
    std::string text;
    std::string font = "LiberationSans";
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    Color color = Color::black();
    bool raycastTarget = true;
};

}  // namespace engine
