/*
 * Forwards a request to show the announcements to the shared pop-up handler, at start or on
 * demand.
 */
#include "announcements/AnnouncementCaller.h"

#include "announcements/AnnouncementUIHandler.h"

namespace faunix {

ENGINE_ACTIONS(AnnouncementCaller, Call)

void AnnouncementCaller::start() {
    if (_IsCallOnStart) Call();
}

void AnnouncementCaller::Call() { AnnouncementUIHandler::Instance.require().ShowData(); }

}  // namespace faunix
