#pragma once
// MainScript: the scene's list of card animals. Each entry of AnimalObject is the animal holder of
// one card target (its first child is the model); the AR menu's turn and the voice-over loader walk
// over them. It is the audio folder's CardAnimalList, through which the voice-over loader finds it.

#include <vector>

#include "audio/CardAnimalList.h"
#include "platform/core/Actions.h"
#include "platform/core/ClassInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
}

namespace faunix {

class MainScript : public CardAnimalList {
    ENGINE_COMPONENT(MainScript)

public:
    // The instance created last; empty once its scene is gone.
    static engine::ClassInstance<MainScript> _CurrentScript;

    std::vector<engine::Ref<engine::GameObject>> _AnimalObject;  // scene setting

    std::vector<engine::Ref<engine::GameObject>>& AnimalObject() override { return _AnimalObject; }

    void awake() override;
};

}  // namespace faunix
