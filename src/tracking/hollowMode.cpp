/*
 * Steps through the sets under objEdit3, with posAnimal as the index its methods share. start()
 * launches a routine that shows the parent and puts the index at 0; from then on changeAnimal
 * hides the current set, moves the index, shows the set it lands on and resets that set's scales.
 * set() checks an index against the current child count, so with no sets at all changeAnimal
 * throws before it switches anything.
 */
#include "tracking/hollowMode.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/io/Prefs.h"
#include "shell/SceneNames.h"

namespace faunix {

ENGINE_ACTIONS(hollowMode, changeAnimal, nextGenerator, backScene)

void hollowMode::start() { startRoutine(startShow(), "startShow"); }

engine::Routine hollowMode::startShow() {
    co_await engine::seconds(0.25);
    objEdit3.require().setActive(true);
    posAnimal = 0;
    engine::Prefs& prefs = engine().prefs();
    typeLib = prefs.hasKey("typeLib") ? prefs.getInt("typeLib") : 1;
}

engine::GameObject& hollowMode::set(int index) const {
    engine::GameObject& sets = objEdit3.require();
    if (index < 0 || static_cast<std::size_t>(index) >= sets.childCount())
        throw engine::IndexOutOfRange("hollowMode: no set " + std::to_string(index) + " (there are " +
                                      std::to_string(sets.childCount()) + ")");
    return sets.child(static_cast<std::size_t>(index));
}

void hollowMode::changeAnimal(int direction) {
    set(posAnimal).setActive(false);
    const int last = static_cast<int>(objEdit3.require().childCount()) - 1;
    // With 4 sets last is 3: previous from 0 jumps to 3, next from 3 jumps to 0. A direction other
    // than 0 and 1 leaves posAnimal alone, so the same set is hidden, shown again and rescaled.
    if (direction == 1) {
        if (posAnimal <= 0)
            posAnimal = last;
        else
            nextGenerator(1);
    } else if (direction == 0) {
        if (posAnimal < last)
            nextGenerator(0);
        else
            posAnimal = 0;
    }
    engine::GameObject& shown = set(posAnimal);
    shown.setActive(true);
    for (std::size_t view = 0; view < viewCount; ++view) {
        if (view >= shown.childCount() || shown.child(view).childCount() < 2)
            throw engine::MissingReference("hollowMode: the set '" + shown.path() + "' has no holder in view " +
                                           std::to_string(view) + " (each set needs " + std::to_string(viewCount) +
                                           " views, each with a second child)");
        shown.child(view).child(1).transform().setLocalScale({1, 1, 1});
    }
}

void hollowMode::nextGenerator(int direction) {
    if (direction != 0 && direction != 1) return;
    log().warning("TYPE: " + std::to_string(typeLib));
    log().warning("posanimal: " + std::to_string(posAnimal));
    // Nothing wraps here; changeAnimal handles the two ends itself and calls this only between
    // them.
    posAnimal += direction == 1 ? -1 : 1;
}

void hollowMode::backScene() { engine().scenes().loadScene(feedingSceneName); }

}  // namespace faunix
