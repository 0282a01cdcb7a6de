#pragma once
// Position: places its object once, at a point given relative to the screen, then removes itself.
//
//   start   local position = mycam's world point at the screen point
//           (margin.x * width + marginHeight.x * height, margin.y * height + marginHeight.y * height)
//           at depth margin.z (the screen's width and height in pixels).

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {
class Camera;
}

namespace faunix {

class Position : public engine::Component {
    ENGINE_COMPONENT(Position)

public:
    engine::Vector3 margin;
    engine::Vector3 marginHeight;
    engine::Ref<engine::Camera> mycam;

    // The screen point (pixels, with depth) that start places the object at.
    static engine::Vector3 screenPoint(engine::Vector3 margin, engine::Vector3 marginHeight, int width, int height);

    void start() override;
};

}  // namespace faunix
