#pragma once
// objectLink: a button that opens an address (linkStore) in the system browser.

#include <string>

#include "platform/core/Actions.h"
#include "platform/core/Component.h"

namespace faunix {

class objectLink : public engine::Component {
    ENGINE_COMPONENT(objectLink)

public:
    std::string linkStore;  // scene setting, or set by the support pop-up

    void OpenLink();
};

}  // namespace faunix
