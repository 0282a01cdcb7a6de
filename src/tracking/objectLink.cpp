/*
 * Passes linkStore as it stands to the application's openURL.
 */
#include "tracking/objectLink.h"

#include "platform/core/Engine.h"

namespace faunix {

ENGINE_ACTIONS(objectLink, OpenLink)

void objectLink::OpenLink() { engine().application().openURL(linkStore); }

}  // namespace faunix
