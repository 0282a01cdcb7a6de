/*
 * Publishes the newest instance under two class-wide references when it awakes.
 */
#include "tracking/MainScript.h"

namespace faunix {

ENGINE_NO_ACTIONS(MainScript)

engine::ClassInstance<MainScript> MainScript::_CurrentScript;

void MainScript::awake() {
    _CurrentScript = *this;
    CardAnimalList::current = *this;
}

}  // namespace faunix
