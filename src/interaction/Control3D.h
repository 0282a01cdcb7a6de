#pragma once
// Control3D: on a model holder; turns and scales its own transform by touch, and turns it with
// the keys A, D, W and S. Each frame, in this order (none of the touch rules apply while the
// pointer is over the interface, except where said):
//
//   one touch began        jarakMove = (0, 0).
//   one touch moved        the first moved frame of a drag re-anchors (moveObj); then
//                          jarakMove = position - TouchBegin, TouchBegin = position, and the holder
//                          turns by (0, -jarakMove.x, 0) degrees: one degree per pixel.
//   one touch ended        moveObj = true (the next drag re-anchors).
//   two touches            the first ended, or the second ended off the interface: moveObj = true.
//                          pinch start (both began, or one began while the other moves): the finger
//                          distance is remembered. pinch step (the first moves, or the second
//                          moves off the interface): zoomSpeed = (last distance - distance) * 0.05;
//                          while the scale x is within 0.5..2 the scale shrinks by zoomSpeed * 0.1.
//   always                 the scale is held within 0.5..2 (judged by x, set on every axis).
//   keys held              D (0,-10,0), A (0,10,0), W (-10,0,0), S (10,0,0) degrees; they add up.
// None of this while no child of the holder is active (no model shown): touch acts only on what
// is shown.

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {
class Engine;
}

namespace faunix {

class Control3D : public engine::Component {
    ENGINE_COMPONENT(Control3D)

public:
    engine::Ref<engine::Component> AB;  // the library list controller (kept with the scene, not read)
    bool FInsideList = false;           // not read
    engine::Vector2 TouchBegin;
    engine::Vector2 TouchMove;
    engine::Vector2 jarakMove;   // the movement of the last drag step
    bool moveObj = true;         // the next drag step re-anchors
    float centerPointZoom1 = 0;  // finger distance of the previous pinch step
    float centerPointZoom2 = 0;  // finger distance of the current pinch step
    engine::Vector2 posTouch11, posTouch21, posTouch12, posTouch22;
    float zoomSpeed = 0;
    float zoom = 0;  // not read

    static constexpr float minScale = 0.5f;
    static constexpr float maxScale = 2.0f;

    // The same test as AnimalControl's.
    static bool IsPointerOverUIObject(engine::Engine& engine);

    void update() override;

private:
    bool showsAModel() const;
};

}  // namespace faunix
