#pragma once
// ActionAnim: on a showcase model with a collider; tapping the model plays its next animation.
//
//   start        pinchzoom = the scene's showcase controller; posAnim = 0.
//   onMouseDown  (a press on the model's collider) with AnimationLength > 0, posAnim goes on by one,
//                wrapping to 0 after AnimationLength - 1; the showcase's tap hint is hidden; posAnim
//                is logged; the animator's integer "anim" = posAnim and its trigger "action" fires.

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Animator;
}

namespace faunix {

class pinchzoomrotate;

class ActionAnim : public engine::Component {
    ENGINE_COMPONENT(ActionAnim)

public:
    engine::Ref<engine::Animator> anim;      // the model's animator
    int AnimationLength = 0;                 // number of animations (set with the scene)
    int posAnim = 0;                         // the current animation
    engine::Ref<pinchzoomrotate> pinchzoom;  // found in the scene at start

    void start() override;
    void onMouseDown() override;
};

}  // namespace faunix
