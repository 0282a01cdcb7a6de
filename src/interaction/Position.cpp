/*
 * Converts screen-relative margins to pixels, asks the camera for the matching world point and
 * writes it as the local position.
 */
#include "interaction/Position.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/world/Camera.h"

namespace faunix {

ENGINE_NO_ACTIONS(Position)

engine::Vector3 Position::screenPoint(engine::Vector3 margin, engine::Vector3 marginHeight, int width, int height) {
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    // At 1920 x 1080, margin.x 0.5 and marginHeight.x -0.1 give 960 - 108 = 852 pixels. The depth
    // is passed on unscaled.
    return {margin.x * w + marginHeight.x * h, margin.y * h + marginHeight.y * h, margin.z};
}

void Position::start() {
    if (!mycam) throw engine::MissingReference("Position: mycam is not set");
    const engine::Application& app = engine().application();
    transform().setLocalPosition(
        mycam->screenToWorldPoint(screenPoint(margin, marginHeight, app.screenWidth, app.screenHeight)));
    // Destroys this component only; the object stays where it was put.
    engine().destroy(*this);
}

}  // namespace faunix
