/*
 * Hides the marker groups other than the named one, once per start: start() re-arms the switch and
 * makes this instance the current one.
 */
#include "audio/CheckSeries.h"

#include "platform/core/GameObject.h"

namespace faunix {

ENGINE_ACTIONS(CheckSeries, UpdateMarker)

engine::ClassInstance<CheckSeries> CheckSeries::CurrentCheck;

void CheckSeries::start() {
    state = false;
    CurrentCheck = *this;
}

void CheckSeries::UpdateMarker(const std::string& Parentname) {
    if (state) return;
    for (const engine::Ref<engine::GameObject>& marker : Parentmarker) {
        // The latch is set on a mismatch, so a call that hides nothing leaves the next one free to
        // act.
        if (marker->name() == Parentname) continue;
        state = true;
        marker->setActive(false);
        for (std::size_t i = 0; i < marker->childCount(); ++i) marker->child(i).setActive(false);
    }
}

}  // namespace faunix
