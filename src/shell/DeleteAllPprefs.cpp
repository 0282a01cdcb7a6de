/*
 * Wipes all stored preferences as soon as the component starts, then logs that it did.
 */
#include "shell/DeleteAllPprefs.h"

#include "platform/Actions.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"

namespace faunix {

ENGINE_NO_ACTIONS(DeleteAllPprefs)

void DeleteAllPprefs::start() {
    engine().prefs().deleteAll();
    log().warning("deleted");
}

}  // namespace faunix
