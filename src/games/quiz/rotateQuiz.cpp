/*
 * Applies touches and a key to the object's transform. start() measures the touch area once from
 * the screen size, and fixedUpdate() tests the touches against it before scaling or turning.
 * TouchMove carries the finger's last x from step to step, so each drag turns by the newest
 * movement alone.
 */
#include "games/quiz/rotateQuiz.h"

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Transform.h"

namespace faunix {

ENGINE_NO_ACTIONS(rotateQuiz)

void rotateQuiz::start() {
    const engine::Application& app = engine().application();
    const float w = static_cast<float>(app.screenWidth), h = static_cast<float>(app.screenHeight);
    // A 1000 by 500 screen gives x 50, y 0, width 900 and height 415.
    touchArea = {0.1f * h, 0, w - 0.2f * h, 0.83f * h};
}

void rotateQuiz::fixedUpdate() {
    const engine::Input& in = input();
    engine::Transform& t = transform();
    const float screenHeight = static_cast<float>(engine().application().screenHeight);
    if (in.touchCount() == 2) {
        const engine::Touch& a = in.touch(0);
        const engine::Touch& b = in.touch(1);
        if (touchArea.contains(a.position) && touchArea.contains(b.position) && screenHeight > 0) {
            // Taking off each finger's delta restores the previous distance. Spreading from 200 to
            // 300 pixels on a screen 1000 high gives change -0.1, so scale 1 becomes 1.1.
            const float before = engine::Vector2::distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
            const float now = engine::Vector2::distance(a.position, b.position);
            const float change = (before - now) / screenHeight;
            engine::Vector3 scale = t.localScale();
            scale = {scale.x - change, scale.y - change, scale.z - change};
            if (scale.x < minScale)
                scale = {minScale, minScale, minScale};
            else if (scale.x > maxScale)
                scale = {maxScale, maxScale, maxScale};
            t.setLocalScale(scale);
        }
    } else if (in.touchCount() == 1) {
        const engine::Touch& touch = in.touch(0);
        if (touchArea.contains(touch.position)) {
            if (touch.phase == engine::TouchPhase::Began) {
                TouchBegin = touch.position.x;
                // Without this the first move would be measured from where an earlier touch ended.
                TouchMove = TouchBegin;
            } else if (touch.phase == engine::TouchPhase::Moved) {
                jarakMove = touch.position.x - TouchMove;
                t.rotate(engine::Vector3::up(), -jarakMove);
                TouchMove = touch.position.x;
            }
        }
    }
    if (in.getKey(engine::KeyCode::R)) t.rotate(engine::Vector3::up(), keyTurn);
}

}  // namespace faunix
