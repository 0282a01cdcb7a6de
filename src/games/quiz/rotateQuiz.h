#pragma once
// rotateQuiz: turns and scales an object of the quiz with touches inside the touch area (the
// screen but a margin of 0.1 screen heights left and right and the bottom 0.17: origin bottom
// left). At each fixed step: two touches pinch the scale (the change of their distance over the
// screen height, kept in 0.3..2, both bounds snapping to a uniform scale); one touch drags the
// object round its up axis, a degree per pixel; the key R held turns it -10 degrees.

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace faunix {

class rotateQuiz : public engine::Component {
    ENGINE_COMPONENT(rotateQuiz)

public:
    static constexpr float minScale = .3f;
    static constexpr float maxScale = 2;
    static constexpr float keyTurn = -10;

    float jarakMove = 0;   // the last step's movement
    float TouchBegin = 0;  // x where the touch began
    float TouchMove = 0;   // x at the last move

    void start() override;
    void fixedUpdate() override;

    // The touch area, in screen pixels.
    engine::Rect area() const { return touchArea; }

private:
    engine::Rect touchArea;
};

}  // namespace faunix
