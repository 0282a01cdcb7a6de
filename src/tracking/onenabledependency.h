#pragma once
// onenabledependency: a panel that hides the objects it covers each time it is shown (entries left
// empty are skipped).

#include <vector>

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
}

namespace faunix {

class onenabledependency : public engine::Component {
    ENGINE_COMPONENT(onenabledependency)

public:
    std::vector<engine::Ref<engine::GameObject>> obj;

    void onEnable() override;
};

}  // namespace faunix
