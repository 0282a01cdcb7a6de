#pragma once
// HollowControl: on a model of hollow mode (tracking/hollowMode.h); its parent is the view's holder,
// which a pinch scales. Every view of a set carries one, so the four views move together.
//
// Every frame:
//   two fingers   the parent's scale shrinks by (previous - current finger distance) divided by
//                 the screen width / 20 in whole pixels (a spread of one twentieth of the screen
//                 enlarges it by 1), then is held within 0.5..2 (judged by x, set on every axis).
//                 The two-finger mark is set, and cleared when either finger ends.
//   one finger    (no two-finger mark) a drag starts where the finger is; each moved frame the
//                 model turns about its own vertical axis by minus the sideways movement, one
//                 degree per pixel. The finger left down from a pinch starts a new drag where it
//                 is, so the model does not jump.
// A screen narrower than 20 pixels counts as one pixel per step instead of dividing by zero.

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace faunix {

class HollowControl : public engine::Component {
    ENGINE_COMPONENT(HollowControl)

public:
    static constexpr float minScale = 0.5f;
    static constexpr float maxScale = 2.0f;

    engine::Vector2 TouchBegin;      // where the drag was last frame
    engine::Vector2 TouchMove;       // the drag's latest position
    engine::Vector2 rotateDistance;  // the drag's movement this frame
    bool doubleTouch = false;        // a pinch is under way
    bool singleTouch = false;        // a one-finger drag is under way

    void update() override;
};

}  // namespace faunix
