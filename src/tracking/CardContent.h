#pragma once
// What every kind of card target shares: its image target's found and lost events, switching the
// 3D content below the target, and the voice-over module's loading indicator that holds back card
// sounds.

#include <functional>

namespace engine {
class Component;
class GameObject;
class ImageTarget;
}  // namespace engine

namespace faunix {

// The ImageTarget of `card`'s object with `found` and `lost` added to its events (owned by `card`);
// throws MissingReference naming the card's class when the object has none.
engine::ImageTarget& subscribeToTarget(engine::Component& card, std::function<void()> found,
                                       std::function<void()> lost);

// Every renderer and collider below `target` (itself and inactive objects included) on or off.
void switchCardContent(engine::GameObject& target, bool on);

// The voice-over module's loading indicator is showing (no module or no indicator: not loading).
bool voiceOverLoading();

}  // namespace faunix
