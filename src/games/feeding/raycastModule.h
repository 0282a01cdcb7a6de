#pragma once
// The forward sensor of a feeding animal, on its model (child 0 of the mover).
//
//   raycastModule  reads the reach of the AnimalsAI on its parent.
//   raycastObj     the same for AnimalsAI3.
//
//   start   animator of its own object; deploymentHeight = the parent behaviour's distance + 2.
//   update  a ray from the model along its forward axis, deploymentHeight long, against every
//           collider. While "eat" is on: no hit clears frontFood, a hit tagged "food" sets it, any
//           other hit leaves it. Else while "walk" is on: no hit clears frontEnemy, a hit tagged
//           "animal" sets it, any other hit leaves it. Otherwise nothing changes.

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Animator;
}

namespace faunix {

class ForwardSensor : public engine::Component {
public:
    float deploymentHeight = 0;
    bool frontFood = false;
    bool frontEnemy = false;
    engine::Ref<engine::Animator> anim;

    void update() override;

protected:
    void setUp(float reach);
};

class raycastModule : public ForwardSensor {
    ENGINE_COMPONENT(raycastModule)

public:
    void start() override;
};

class raycastObj : public ForwardSensor {
    ENGINE_COMPONENT(raycastObj)

public:
    void start() override;
};

}  // namespace faunix
