/*
 * Registers the component as the shared instance on awake and passes its one action on to the
 * engine's preferences, keeping no other state.
 */
#include "shell/PlayerPrefModule.h"

#include "platform/core/Actions.h"
#include "platform/core/Engine.h"
#include "platform/io/Prefs.h"

namespace faunix {

ENGINE_ACTIONS(PlayerPrefModule, DeleteAllPlayPref)

engine::ClassInstance<PlayerPrefModule> PlayerPrefModule::Instance;

void PlayerPrefModule::awake() { Instance = *this; }

void PlayerPrefModule::DeleteAllPlayPref() { engine().prefs().deleteAll(); }

}  // namespace faunix
