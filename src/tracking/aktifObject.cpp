#include "tracking/aktifObject.h"

#include "platform/core/GameObject.h"

namespace faunix {

ENGINE_NO_ACTIONS(aktifObject)

void aktifObject::onEnable() {
    // A component switched off and on again while its object stays active keeps its routine: only
    // the newest showing counts.
    stopRoutine("hideLater");
    startRoutine(hideLater(), "hideLater");
}

engine::Routine aktifObject::hideLater() {
    co_await engine::seconds(showSeconds);
    gameObject().setActive(false);
}

}  // namespace faunix
