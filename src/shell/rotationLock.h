#pragma once
// rotationLock: keeps a label upright on a turning model. Every frame its object takes the world
// rotation of its parent's parent (an object without a grandparent is a scene error).

#include "platform/core/Actions.h"
#include "platform/core/Component.h"

namespace faunix {

class rotationLock : public engine::Component {
    ENGINE_COMPONENT(rotationLock)

public:
    void update() override;
};

}  // namespace faunix
