/*
 * Moves the object forward every frame and steers it in one of two ways, chosen by
 * isThereAnyThing: homing on the target, or yawing away from an obstacle. The probes run after the
 * move, so they start from the new position, and the flag they leave decides whether the next
 * frame homes.
 */
#include "games/feeding/EnemyAI.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace faunix {

ENGINE_NO_ACTIONS(EnemyAI)

void EnemyAI::start() {
    range = 80;
    speed = 10;
    rotationSpeed = 15;
}

bool EnemyAI::probe(engine::Vector3 rightOrigin, engine::Vector3 leftOrigin, engine::Vector3 rightDirection,
                    engine::Vector3 leftDirection, float length) {
    const engine::Physics& physics = engine().service<engine::Physics>();
    hit = physics.raycast(rightOrigin, rightDirection, length);
    if (!hit) hit = physics.raycast(leftOrigin, leftDirection, length);
    return hit && hit->gameObject().compareTag("Obstacles");
}

void EnemyAI::update() {
    engine::Transform& own = transform();
    const float dt = time().deltaTime;
    if (!isThereAnyThing) {
        const engine::Vector3 towards = target.require().transform().position() - own.position();
        // The factor is the frame time, so a 0.02 s frame closes 2% of the remaining angle and the
        // turn eases off as it nears the target.
        own.setRotation(engine::Quaternion::slerp(own.rotation(), engine::Quaternion::lookRotation(towards), dt));
    }
    own.translate({0, 0, speed * dt});

    const engine::Vector3 at = own.position();
    const engine::Vector3 forward = own.forward();
    const engine::Vector3 right = own.right();
    if (probe(at + right * 7, at - right * 7, forward, forward, static_cast<float>(range))) {
        isThereAnyThing = true;
        own.rotate(engine::Vector3{0, rotationSpeed * dt, 0});
    }
    const engine::Vector3 behind = at - forward * 4;
    // Runs last, so it wins when both probes meet an obstacle in one frame. When neither does, the
    // flag keeps its value.
    if (probe(behind, behind, right, -right, 10)) isThereAnyThing = false;
}

}  // namespace faunix
