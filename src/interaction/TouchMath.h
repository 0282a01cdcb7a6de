#pragma once
// Small rules the touch manipulators share.

#include "platform/core/Input.h"
#include "platform/core/Transform.h"

namespace faunix {

// How much closer two fingers came this frame: the distance of their previous positions
// (position - delta) minus the distance of their current ones (negative when spreading).
inline float pinchShrink(const engine::Touch& a, const engine::Touch& b) {
    const float previous = ((a.position - a.deltaPosition) - (b.position - b.deltaPosition)).magnitude();
    const float now = (a.position - b.position).magnitude();
    return previous - now;
}

// Below `low` (judged by x) the scale becomes `low` on every axis, else above `high` it becomes
// `high` on every axis.
inline void clampUniformScale(engine::Transform& t, float low, float high) {
    const float x = t.localScale().x;
    if (x < low)
        t.setLocalScale({low, low, low});
    else if (x > high)
        t.setLocalScale({high, high, high});
}

}  // namespace faunix
