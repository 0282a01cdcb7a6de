#pragma once
// MainScript: the scene's list of card animals. Each entry of AnimalObject is the animal holder of
// one card target (its first child is the model); the AR menu's turn and the voice-over loader walk
// over them.

#include <vector>

#include "platform/Actions.h"
#include "platform/ClassInstance.h"
#include "platform/Component.h"
#include "platform/Object.h"

namespace engine {
class GameObject;
}

namespace faunix {

class MainScript : public engine::Component {
    ENGINE_COMPONENT(MainScript)

public:
    // The instance created last; empty once its scene is gone.
    static engine::ClassInstance<MainScript> _CurrentScript;

    std::vector<engine::Ref<engine::GameObject>> _AnimalObject;  // scene setting

    std::vector<engine::Ref<engine::GameObject>>& AnimalObject() { return _AnimalObject; }

    void awake() override;
};

}  // namespace faunix
