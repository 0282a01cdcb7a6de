/*
 * Scales the parent by pinch and turns the model itself by drag, so the two gestures act on
 * different transforms. The marks doubleTouch and singleTouch carry the gesture from frame to
 * frame and decide when a drag takes a new anchor. A two-finger frame returns early and never
 * reaches the drag code.
 */
#include "interaction/HollowControl.h"

#include <algorithm>

#include "interaction/TouchMath.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Transform.h"

namespace faunix {

ENGINE_NO_ACTIONS(HollowControl)

namespace {

// A finger the system took away ends a gesture as a lifted one does.
bool ended(const engine::Touch& t) {
    return t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled;
}

}  // namespace

void HollowControl::update() {
    const engine::Input& in = input();
    if (in.touchCount() == 2) {
        engine::Transform* holder = transform().parent();
        if (!holder)
            throw engine::MissingReference("HollowControl: '" + gameObject().path() + "' has no parent to scale");
        const engine::Touch& a = in.touch(0);
        const engine::Touch& b = in.touch(1);
        const int unit = std::max(1, engine().application().screenWidth / 20);
        const float step = pinchShrink(a, b) / static_cast<float>(unit);
        holder->setLocalScale(holder->localScale() - engine::Vector3{step, step, step});
        clampUniformScale(*holder, minScale, maxScale);
        if (!doubleTouch) {
            doubleTouch = true;
            // Dropping the drag mark makes the finger that stays down set TouchBegin afresh.
            singleTouch = false;
        }
        // Has to happen while the lifted finger is still counted, since one-finger frames are
        // skipped as long as doubleTouch is set.
        if (ended(a) || ended(b)) doubleTouch = false;
        return;
    }
    if (in.touchCount() != 1 || doubleTouch) return;
    const engine::Touch& t = in.touch(0);
    rotateDistance = {};
    if (!singleTouch) {
        singleTouch = true;
        TouchBegin = t.position;
    }
    if (t.phase == engine::TouchPhase::Moved) {
        TouchMove = t.position;
        // With TouchBegin.x at 300 and the finger at 312, the model turns by -12 degrees.
        rotateDistance = t.position - TouchBegin;
        transform().rotate(engine::Vector3{0, -rotateDistance.x, 0});
        TouchBegin = t.position;
    }
    if (ended(t)) singleTouch = false;
}

}  // namespace faunix
