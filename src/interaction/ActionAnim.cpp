/*
 * Steps a model's animation number on each press and hands it to the animator, hiding the tap hint
 * that belongs to pinchzoomrotate.
 */
#include "interaction/ActionAnim.h"

#include <string>

#include "interaction/pinchzoomrotate.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/world/Animator.h"

namespace faunix {

ENGINE_NO_ACTIONS(ActionAnim)

void ActionAnim::start() {
    pinchzoom = engine().findObjectOfType<pinchzoomrotate>();
    posAnim = 0;
}

void ActionAnim::onMouseDown() {
    if (AnimationLength > 0) {
        ++posAnim;
        // With AnimationLength 3 the presses give 1, 2, 0; with 1 it stays at 0.
        if (posAnim > AnimationLength - 1) posAnim = 0;
    }
    if (!pinchzoom) throw engine::MissingReference("ActionAnim: the scene has no showcase controller");
    if (!pinchzoom->UITap) throw engine::MissingReference("ActionAnim: the showcase has no tap hint");
    pinchzoom->UITap->setActive(false);
    log().info(std::to_string(posAnim));
    if (!anim) throw engine::MissingReference("ActionAnim: anim is not set");
    // The number is set before the trigger, so the transition that the trigger starts sees the new
    // value.
    anim->setInteger("anim", posAnim);
    anim->setTrigger("action");
}

}  // namespace faunix
