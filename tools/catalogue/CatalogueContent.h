#pragma once
// Our own content for the main scene's catalogue: the four side-bar pictures (one per card deck),
// small vertical strips in the deck's colours. The animals' calls come from tools/sounds.

#include <string>
#include <vector>

#include "platform/core/Texture.h"

namespace faunix::content {

// The catalogue's models, each with its call, in catalogue order.
const std::vector<std::string>& soundNames();
// The side-bar picture of deck picture slot k (0..3), named "sidebar_k".
engine::Texture sidebarPicture(int k, int width = 48, int height = 192);

}  // namespace faunix::content
