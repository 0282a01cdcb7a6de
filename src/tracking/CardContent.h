#pragma once
// What every kind of card target shares: switching the 3D content below the target, and the
// voice-over module's loading indicator that holds back card sounds.

namespace engine {
class GameObject;
}

namespace faunix {

// Every renderer and collider below `target` (itself and inactive objects included) on or off.
void switchCardContent(engine::GameObject& target, bool on);

// The voice-over module's loading indicator is showing (no module or no indicator: not loading).
bool voiceOverLoading();

}  // namespace faunix
