#pragma once
// backCardboard: in the scenes reached from the AR menu, the back key (Escape) opens the scene at
// build index 1 (the main AR scene).

#include "platform/core/Actions.h"
#include "platform/core/Component.h"

namespace faunix {

class backCardboard : public engine::Component {
    ENGINE_COMPONENT(backCardboard)

public:
    static constexpr int backScene = 1;

    void update() override;
};

}  // namespace faunix
