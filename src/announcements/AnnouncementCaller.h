#pragma once
// AnnouncementCaller: asks the scene's announcement pop-up to appear (Call), when it starts if
// _IsCallOnStart.

#include "platform/core/Actions.h"
#include "platform/core/Component.h"

namespace faunix {

class AnnouncementCaller : public engine::Component {
    ENGINE_COMPONENT(AnnouncementCaller)

public:
    bool _IsCallOnStart = false;

    void start() override;
    // ShowDataRoutine on AnnouncementUIHandler::Instance (fails without one).
    void Call();
};

}  // namespace faunix
