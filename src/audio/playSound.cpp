/*
 * Plays clips from a list on one source, so each call replaces the last call's clip; the index is
 * checked before the source is touched.
 */
#include "audio/playSound.h"

#include <string>

#include "platform/media/AudioSource.h"

namespace faunix {

ENGINE_ACTIONS(playSound, playaudio)

void playSound::playaudio(int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= AC.size())
        throw engine::IndexOutOfRange("playSound has no clip " + std::to_string(i) + " (it has " +
                                      std::to_string(AC.size()) + ")");
    AS->clip = AC[static_cast<std::size_t>(i)];
    AS->play();
}

}  // namespace faunix
