/*
 * Restores the swarm for a new round of catches each time it is enabled, and turns objects at a
 * steady rate.
 */
#include "games/feeding/MosquitosControl.h"

#include "games/feeding/MainData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace faunix {

ENGINE_NO_ACTIONS(MosquitosControl)
ENGINE_NO_ACTIONS(SwarmFlight)

void MosquitosControl::onEnable() {
    MainData::frogAnimCount = 0;
    for (const engine::Ref<engine::GameObject>& mosquito : _MosquitosObj) mosquito.require().setActive(true);
}

// At 90 degrees per second a 0.02 s frame turns 1.8 degrees.
void SwarmFlight::update() { transform().rotate(engine::Vector3{0, degreesPerSecond * time().deltaTime, 0}); }

}  // namespace faunix
