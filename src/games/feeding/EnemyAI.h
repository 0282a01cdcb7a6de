#pragma once
// EnemyAI: a chaser that homes in on its target and steers around obstacles.
//
//   start   range 80, speed 10, rotationSpeed 15 (over any scene value).
//   update  1. no obstacle met: a spherical step (factor: frame time) towards facing the target.
//           2. forward by speed × frame time along its own forward axis, always.
//           3. forward probe: a ray of `range` along the forward axis from 7 units to its right;
//              only when that meets nothing, the same from 7 units to its left. The last ray
//              cast meeting an object tagged "Obstacles" raises isThereAnyThing and turns the
//              chaser by rotationSpeed × frame time degrees about its up axis.
//           4. side probe: from 4 units behind, a ray of 10 along its right axis, only when that
//              meets nothing one along its left. The last one meeting "Obstacles" lowers
//              isThereAnyThing: the obstacle is beside it, homing resumes.

#include <cstdint>
#include <optional>

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/world/Physics.h"

namespace engine {
class GameObject;
}

namespace faunix {

class EnemyAI : public engine::Component {
    ENGINE_COMPONENT(EnemyAI)

public:
    std::int32_t range = 80;
    float speed = 10;
    bool isThereAnyThing = false;
    engine::Ref<engine::GameObject> target;  // scene setting
    float rotationSpeed = 15;
    std::optional<engine::RaycastHit> hit;  // the last probe's result

    void start() override;
    void update() override;

private:
    // The right-hand ray, or the left-hand one when that met nothing.
    bool probe(engine::Vector3 rightOrigin, engine::Vector3 leftOrigin, engine::Vector3 rightDirection,
               engine::Vector3 leftDirection, float length);
};

}  // namespace faunix
