#pragma once
// DonDestroy: when it starts, its object (a root) is kept through scene changes.
// DontDestroy: does nothing.

#include "platform/core/Actions.h"
#include "platform/core/Component.h"

namespace faunix {

class DonDestroy : public engine::Component {
    ENGINE_COMPONENT(DonDestroy)

public:
    void start() override;
};

class DontDestroy : public engine::Component {
    ENGINE_COMPONENT(DontDestroy)
};

}  // namespace faunix
