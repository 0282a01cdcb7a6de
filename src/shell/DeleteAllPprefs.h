#pragma once
// DeleteAllPprefs: clears the whole preference store when it starts (logs the warning "deleted").

#include "platform/core/Actions.h"
#include "platform/core/Component.h"

namespace faunix {

class DeleteAllPprefs : public engine::Component {
    ENGINE_COMPONENT(DeleteAllPprefs)

public:
    void start() override;
};

}  // namespace faunix
