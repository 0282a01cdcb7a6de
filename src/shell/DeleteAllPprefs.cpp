/*
 * Empties the preference store at start, including keys written by other components.
 */
#include "shell/DeleteAllPprefs.h"

#include "platform/core/Actions.h"
#include "platform/core/Engine.h"
#include "platform/io/Prefs.h"

namespace faunix {

ENGINE_NO_ACTIONS(DeleteAllPprefs)

void DeleteAllPprefs::start() {
    engine().prefs().deleteAll();
    log().warning("deleted");
}

}  // namespace faunix
