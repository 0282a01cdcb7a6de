/*
 * Lets a scene control wipe the preference store; awake publishes the component as Instance,
 * replacing the one set before.
 */
#include "shell/PlayerPrefModule.h"

#include "platform/Actions.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"

namespace faunix {

ENGINE_ACTIONS(PlayerPrefModule, DeleteAllPlayPref)

engine::ClassInstance<PlayerPrefModule> PlayerPrefModule::Instance;

void PlayerPrefModule::awake() { Instance = *this; }

void PlayerPrefModule::DeleteAllPlayPref() { engine().prefs().deleteAll(); }

}  // namespace faunix
