/*
 * Reads touches and keys each frame and applies them directly to the holder's transform. A drag is
 * measured from TouchBegin and a pinch from centerPointZoom1; both are moved on after each step,
 * so a step covers only the movement since the last one. moveObj links the two gestures: it makes
 * the next drag take a new starting point. The clamp comes after the pinch, so a step that
 * overshoots is corrected in the same frame.
 */
#include "interaction/Control3D.h"

#include "interaction/AnimalControl.h"
#include "interaction/TouchMath.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Transform.h"

namespace faunix {

ENGINE_NO_ACTIONS(Control3D)

bool Control3D::IsPointerOverUIObject(engine::Engine& engine) { return AnimalControl::IsPointerOverUIObject(engine); }

// Looks at each child's own active flag, not at whether the holder's ancestors are active.
bool Control3D::showsAModel() const {
    const engine::GameObject& self = gameObject();
    for (std::size_t i = 0; i < self.childCount(); ++i)
        if (self.child(i).activeSelf()) return true;
    return false;
}

void Control3D::update() {
    using engine::TouchPhase;
    // Touch acts on what is shown: with every model put away (the camera view), a pinch or a
    // drag on the cards leaves the holder as it is.
    if (!showsAModel()) return;
    const engine::Input& in = input();
    engine::Transform& self = transform();
    const int count = in.touchCount();
    // The interface ray cast is only worth asking while a finger is down.
    const bool overUI = count > 0 && IsPointerOverUIObject(engine());

    if (count == 1 && !overUI) {
        const engine::Touch& t = in.touch(0);
        if (t.phase == TouchPhase::Began) jarakMove = {0, 0};
        if (t.phase == TouchPhase::Moved) {
            // On the first moved frame the anchor becomes the current position, so jarakMove is 0
            // and nothing turns. If the finger is 8 pixels further right on the next one, the
            // holder turns by -8 degrees.
            if (moveObj) {
                moveObj = false;
                TouchBegin = t.position;
            }
            TouchMove = t.position;
            jarakMove = t.position - TouchBegin;
            TouchBegin = t.position;
            self.rotate({0, -jarakMove.x, 0});
        }
        if (t.phase == TouchPhase::Ended) moveObj = true;
    }

    if (count == 2) {
        const engine::Touch& a = in.touch(0);
        const engine::Touch& b = in.touch(1);
        // The finger left after a pinch may be far from the old TouchBegin; the mark keeps that
        // gap from becoming one large turn.
        if (a.phase == TouchPhase::Ended || (b.phase == TouchPhase::Ended && !overUI)) moveObj = true;

        const bool pinchStart = (a.phase == TouchPhase::Began && b.phase == TouchPhase::Began) ||
            (a.phase == TouchPhase::Moved && b.phase == TouchPhase::Began) ||
            (a.phase == TouchPhase::Began && b.phase == TouchPhase::Moved);
        if (pinchStart && !overUI) {
            posTouch11 = a.position;
            posTouch21 = b.position;
            // Without this, the first step would be measured against the distance left by the
            // previous pinch.
            centerPointZoom1 = centerPointZoom2 = engine::Vector2::distance(a.position, b.position);
        }
        if (a.phase == TouchPhase::Moved || (b.phase == TouchPhase::Moved && !overUI)) {
            posTouch12 = a.position;
            posTouch22 = b.position;
            const float d = engine::Vector2::distance(a.position, b.position);
            // Fingers spreading from 200 to 240 pixels give (200 - 240) * 0.05 = -2; times 0.1
            // that is -0.2, so a scale of 1 grows to 1.2.
            zoomSpeed = (centerPointZoom1 - d) * 0.05f;
            centerPointZoom2 = d;
            centerPointZoom1 = d;
            const float x = self.localScale().x;
            if (x >= minScale && x <= maxScale) {
                const float s = zoomSpeed * 0.1f;
                self.setLocalScale(self.localScale() - engine::Vector3{s, s, s});
            }
        }
    }

    clampUniformScale(self, minScale, maxScale);

    // These angles are per frame, not per second, so the turning speed follows the frame rate. A
    // and D held together cancel out.
    if (in.getKey(engine::KeyCode::D)) self.rotate({0, -10, 0});
    if (in.getKey(engine::KeyCode::A)) self.rotate({0, 10, 0});
    if (in.getKey(engine::KeyCode::W)) self.rotate({-10, 0, 0});
    if (in.getKey(engine::KeyCode::S)) self.rotate({10, 0, 0});
}

}  // namespace faunix
