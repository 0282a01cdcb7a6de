#pragma once
// AnimalControl: on a library or card animal model; one finger dragged sideways turns the model's
// parent about its own vertical axis, two fingers pinched or spread scale the parent.
//
//   onEnable    the parent's scale back to (1, 1, 1).
//   lateUpdate  (after every ordinary update of the frame)
//               two touches: step = (previous finger distance - current distance) divided by
//               (screen width / 20, in whole pixels); the parent's scale shrinks by the step on
//               every axis. Only while the pointer is not over the interface is the scale then
//               held within 0.5..2, so a pinch that starts over a button is not clamped.
//               one moving touch, not over the interface: the parent turns by
//               -(delta x * rotationRate) degrees about its own y axis.
//
// A model without a parent fails in each hook (logged in the component's name).

#include "platform/core/Actions.h"
#include "platform/core/Component.h"

namespace engine {
class Engine;
class Transform;
}  // namespace engine

namespace faunix {

class AnimalControl : public engine::Component {
    ENGINE_COMPONENT(AnimalControl)

public:
    float rotationRate = 0.5f;  // degrees per pixel of sideways movement

    static constexpr float minScale = 0.5f;
    static constexpr float maxScale = 2.0f;

    // Whether the interface ray cast at the pointer (the first touch, else the mouse) hits at
    // least one interface element. False when the scene has no interface at all.
    static bool IsPointerOverUIObject(engine::Engine& engine);

    void onEnable() override;
    void lateUpdate() override;

private:
    engine::Transform& target() const;
};

}  // namespace faunix
