#pragma once
// The big animal pictures of the spelling game: one flat, low-detail figure per animal (body, head,
// legs, tail, ears and what makes it that animal: trunk, long neck, stripes, shell, tentacles,
// wings) on a sky and ground of its own colours; the food cards' pictures (banana, carrot, grass)
// in the same manner. Drawn here, the same on every run.

#include "cards/CardArt.h"
#include "platform/core/Texture.h"

namespace faunix::cards {

class Canvas;

// The picture of `animal`, size x size pixels.
engine::Texture drawAnimalPicture(const Animal& animal, int size = 512);
// The same picture painted on `canvas` in its current view (the cards place it in a part of theirs).
void paintAnimal(Canvas& canvas, char letter);

}  // namespace faunix::cards
