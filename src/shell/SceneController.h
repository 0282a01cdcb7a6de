#pragma once
// SceneController: a loading overlay that hides itself 3 s after the scene starts.

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {
class GameObject;
}

namespace faunix {

class SceneController : public engine::Component {
    ENGINE_COMPONENT(SceneController)

public:
    static constexpr float overlaySeconds = 3.0f;

    engine::Ref<engine::GameObject> loadObj;  // the loading overlay

    void start() override;

private:
    engine::Routine hideOverlay();
};

}  // namespace faunix
