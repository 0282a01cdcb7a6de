/*
 * Keeps its object alive across scene loads; the second component adds no behaviour.
 */
#include "shell/DonDestroy.h"

#include "platform/core/Engine.h"

namespace faunix {

ENGINE_NO_ACTIONS(DonDestroy)
ENGINE_NO_ACTIONS(DontDestroy)

void DonDestroy::start() { engine().dontDestroyOnLoad(gameObject()); }

}  // namespace faunix
