/*
 * Casts a ray ahead of the model while its animator is eating or walking, and records what it
 * meets in frontFood or frontEnemy. The two sensors differ in the behaviour class whose distance
 * sets the ray's length, read from the parent in start.
 */
#include "games/feeding/raycastModule.h"

#include <string>

#include "games/feeding/AnimalsAI.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/world/Animator.h"
#include "platform/world/Physics.h"

namespace faunix {

ENGINE_NO_ACTIONS(raycastModule)
ENGINE_NO_ACTIONS(raycastObj)

namespace {

template <class Behaviour>
float parentReach(const engine::GameObject& model, const char* sensor) {
    engine::GameObject* mover = model.parent();
    Behaviour* behaviour = mover ? mover->getComponent<Behaviour>() : nullptr;
    if (!behaviour)
        throw engine::MissingReference(std::string(sensor) + ": no feeding behaviour on the parent of '" +
                                       model.path() + "'");
    // Copied once at start, so a later change to the behaviour's distance does not alter the ray.
    return behaviour->distance;
}

}  // namespace

void ForwardSensor::setUp(float reach) {
    anim = getComponent<engine::Animator>();
    // The ray runs 2 units past the behaviour's distance: 10 gives 12.
    deploymentHeight = reach + 2;
}

void ForwardSensor::update() {
    const engine::Animator& animator = anim.require();
    const bool eating = animator.getBool("eat");
    // With neither bool set no ray is cast and both flags keep their last values.
    if (!eating && !animator.getBool("walk")) return;
    const engine::Transform& own = transform();
    const auto hit = engine().service<engine::Physics>().raycast(own.position(), own.forward(), deploymentHeight);
    // Eating wins when both bools are set. A hit with another tag leaves the flag as it was; only
    // an empty ray clears it.
    if (eating) {
        if (!hit)
            frontFood = false;
        else if (hit->gameObject().compareTag("food"))
            frontFood = true;
    } else {
        if (!hit)
            frontEnemy = false;
        else if (hit->gameObject().compareTag("animal"))
            frontEnemy = true;
    }
}

void raycastModule::start() { setUp(parentReach<AnimalsAI>(gameObject(), "raycastModule")); }

void raycastObj::start() { setUp(parentReach<AnimalsAI3>(gameObject(), "raycastObj")); }

}  // namespace faunix
