/*
 * Polls the touches once a frame and applies them to the parent's transform, leaving the model's
 * own transform alone. One finger turns and two fingers scale, with target() supplying the parent
 * for both. The interface test is static, so Control3D shares it.
 */
#include "interaction/AnimalControl.h"

#include <string>

#include "interaction/TouchMath.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Transform.h"
#include "platform/ui/EventSystem.h"

namespace faunix {

ENGINE_NO_ACTIONS(AnimalControl)

bool AnimalControl::IsPointerOverUIObject(engine::Engine& engine) {
    const auto* events = engine.findService<engine::EventSystem>();
    if (!events) return false;
    const engine::Input& input = engine.input();
    // With several fingers down, only the first one decides whether the pointer is over the
    // interface.
    const engine::Vector2 pointer = input.touchCount() > 0 ? input.touch(0).position : input.mousePosition();
    return events->hitsAnything(pointer);
}

engine::Transform& AnimalControl::target() const {
    engine::Transform* parent = transform().parent();
    if (!parent) throw engine::MissingReference("AnimalControl: '" + gameObject().path() + "' has no parent to turn");
    return *parent;
}

void AnimalControl::onEnable() { target().setLocalScale({1, 1, 1}); }

void AnimalControl::lateUpdate() {
    const engine::Input& in = input();
    if (in.touchCount() == 2) {
        engine::Transform& parent = target();
        // Integer division: a width of 1080 gives a unit of 54, so fingers 27 pixels closer shrink
        // the scale by 0.5.
        const int unit = engine().application().screenWidth / 20;
        const float step = pinchShrink(in.touch(0), in.touch(1)) / static_cast<float>(unit);
        parent.setLocalScale(parent.localScale() - engine::Vector3{step, step, step});
        if (!IsPointerOverUIObject(engine())) clampUniformScale(parent, minScale, maxScale);
    }
    // The ray cast stands last, so it is made only for a single finger that is moving.
    if (in.touchCount() == 1 && in.touch(0).phase == engine::TouchPhase::Moved && !IsPointerOverUIObject(engine()))
        target().rotate({0, -(in.touch(0).deltaPosition.x * rotationRate), 0});
}

}  // namespace faunix
