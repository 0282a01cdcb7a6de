#pragma once
// MosquitosControl: the frog's mosquito swarm.
//
//   onEnable  MainData::frogAnimCount back to 0 and every mosquito of _MosquitosObj shown.
//
// SwarmFlight turns an object about its own vertical axis, so the mosquitoes placed around the
// swarm's centre circle it.

#include <vector>

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
}

namespace faunix {

class MosquitosControl : public engine::Component {
    ENGINE_COMPONENT(MosquitosControl)

public:
    std::vector<engine::Ref<engine::GameObject>> _MosquitosObj;

    void onEnable() override;
};

class SwarmFlight : public engine::Component {
    ENGINE_COMPONENT(SwarmFlight)

public:
    float degreesPerSecond = 90;

    void update() override;
};

}  // namespace faunix
