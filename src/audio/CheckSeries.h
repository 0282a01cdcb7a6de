#pragma once
// CheckSeries: a marker switch available to the scene. UpdateMarker(name) hides every marker group
// of Parentmarker not named `name`, with each of its direct children, the first time it hides
// anything; later calls do nothing.

#include <string>
#include <vector>

#include "platform/core/Actions.h"
#include "platform/core/ClassInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
}

namespace faunix {

class CheckSeries : public engine::Component {
    ENGINE_COMPONENT(CheckSeries)

public:
    // The instance that started last; empty once its scene is gone.
    static engine::ClassInstance<CheckSeries> CurrentCheck;

    std::vector<engine::Ref<engine::GameObject>> Parentmarker;  // scene setting
    bool state = false;

    void start() override;
    void UpdateMarker(const std::string& Parentname);
};

}  // namespace faunix
