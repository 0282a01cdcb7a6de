#pragma once
// Mask: clips the objects below it to the rectangle of its own object, for drawing and for the
// pointer (a point outside the mask's rectangle hits nothing below it).

#include "platform/core/Actions.h"
#include "platform/core/Component.h"

namespace engine {

class Mask : public Component {
    ENGINE_COMPONENT(Mask)

public:
    bool showMaskGraphic = true;  // whether the mask object's own picture is drawn
};

}  // namespace engine
