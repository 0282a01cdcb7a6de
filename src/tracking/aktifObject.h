#pragma once
// aktifObject: an object that hides itself 2 s after each time it is shown (a passing hint).
// Shown again before then, it waits the full 2 s from the new showing.

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace faunix {

class aktifObject : public engine::Component {
    ENGINE_COMPONENT(aktifObject)

public:
    static constexpr double showSeconds = 2;

    void onEnable() override;

private:
    engine::Routine hideLater();
};

}  // namespace faunix
