#pragma once
// CardAnimalList: the scene's card animals as the voice-over loader sees them. Each entry is the
// animal holder of one card target (its first child is the model). The tracking folder's MainScript
// is the list; it registers itself here as it registers itself as MainScript::_CurrentScript, so
// the loader, below the card targets, reaches it without knowing them.

#include <vector>

#include "platform/core/ClassInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
}

namespace faunix {

class CardAnimalList : public engine::Component {
public:
    // The list created last; empty once its scene is gone.
    static inline engine::ClassInstance<CardAnimalList> current;

    virtual std::vector<engine::Ref<engine::GameObject>>& AnimalObject() = 0;
};

}  // namespace faunix
