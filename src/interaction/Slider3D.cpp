/*
 * Toggles between two presentations on each press, with menu2d telling which one is shown. Going
 * to 3D starts a separate playAudio routine for each active item, so their waits run side by side.
 * The routines look their items up again after each wait, because another press may have hidden
 * them meanwhile.
 */
#include "interaction/Slider3D.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/media/AudioSource.h"

namespace faunix {

ENGINE_NO_ACTIONS(Slider3D)

namespace {

// Plays the object's sound unless it is already playing (looping when asked).
void playSoundOf(engine::GameObject& object, bool loop) {
    engine::AudioSource* sound = object.getComponent<engine::AudioSource>();
    if (!sound) throw engine::MissingReference("Slider3D: '" + object.path() + "' has no audio source");
    // A sound already playing is left as it is, its loop setting included.
    if (sound->isPlaying()) return;
    if (loop) sound->loop = true;
    sound->play();
}

}  // namespace

engine::GameObject& Slider3D::presentation(std::size_t slot) const {
    if (slot >= obj3D.size() || !obj3D[slot])
        throw engine::MissingReference("Slider3D: obj3D[" + std::to_string(slot) + "] is not set");
    return *obj3D[slot];
}

// The index is relative to child 0 of the 3D presentation, not to obj3D.
engine::GameObject& Slider3D::item(int i) const { return presentation(1).child(0).child(static_cast<std::size_t>(i)); }

void Slider3D::onMouseDown() {
    if (menu2d) {
        menu2d = false;
        gameObject().child(0).transform().setLocalPosition({-0.23f, 0.188f, 3.466855f});
        presentation(0).setActive(false);
        presentation(1).setActive(true);
        if (obj3D.size() > 2 && obj3D[2]) obj3D[2]->setActive(true);
        for (int i = 0; i < itemCount; ++i)
            if (item(i).activeSelf()) startRoutine(playAudio(i), "playAudio");
    } else {
        menu2d = true;
        gameObject().child(0).transform().setLocalPosition({0.2456869f, 0.1883923f, 3.466855f});
        presentation(0).setActive(true);
        presentation(1).setActive(false);
    }
}

engine::Routine Slider3D::playAudio(int i) {
    co_await engine::seconds(0.5f);
    engine::GameObject& first = item(i).child(0);
    // Hiding the presentation makes this false even though the child's own flag is still set, so a
    // press back within the wait keeps the sound from starting.
    if (first.activeInHierarchy()) playSoundOf(first, false);
    // This wait runs even when the first sound was skipped, so the item's own sound comes 1.5 s
    // after the press.
    co_await engine::seconds(1.0f);
    engine::GameObject& own = item(i);
    if (own.activeInHierarchy()) playSoundOf(own, true);
}

}  // namespace faunix
