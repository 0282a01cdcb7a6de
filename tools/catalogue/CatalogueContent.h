#pragma once
// Our own content for the main scene's catalogue: a short synthesised sound per animal model, the
// card-found chime, and the four side-bar pictures (one per card deck).
//
// Sounds are 0.5 s, 22050 Hz, mono; each animal has its own recipe (pitch, glide, timbre, pulses),
// so every model sounds different. Pictures are small vertical strips in the deck's colours.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/AudioClip.h"
#include "platform/core/Texture.h"

namespace faunix::content {

inline constexpr int soundRate = 22050;
inline constexpr float soundSeconds = 0.5f;

// The models that have a sound, in catalogue order.
const std::vector<std::string>& soundNames();
// The animal's sound; nullptr for a name without a recipe.
std::shared_ptr<engine::AudioClip> animalSound(std::string_view name);
// The short chime a card target plays when its card is found.
std::shared_ptr<engine::AudioClip> cardChime();
// The side-bar picture of deck picture slot k (0..3), named "sidebar_k".
engine::Texture sidebarPicture(int k, int width = 48, int height = 192);

}  // namespace faunix::content
