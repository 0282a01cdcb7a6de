#pragma once
// PlayerPrefModule: a handle on the preference store for controls; DeleteAllPlayPref() (action)
// clears the whole store.

#include "platform/core/Actions.h"
#include "platform/core/ClassInstance.h"
#include "platform/core/Component.h"

namespace faunix {

class PlayerPrefModule : public engine::Component {
    ENGINE_COMPONENT(PlayerPrefModule)

public:
    // The instance created last; empty once its scene is gone.
    static engine::ClassInstance<PlayerPrefModule> Instance;

    void awake() override;
    void DeleteAllPlayPref();
};

}  // namespace faunix
