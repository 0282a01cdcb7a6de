#pragma once
// DesktopInput: a desktop's mouse, touch screen and keyboard as the engine's fingers and keys.
//
//   mouse       the left button is finger 0 (press, drag, release; finger 0 also drives mouse
//               button 0); the right button is mouse button 1; moving with no button held moves
//               the pointer only.
//   Ctrl+drag   a two-finger pinch around the press point, for a desktop with a mouse only:
//               finger 0 follows the pointer, finger 1 its mirror image through the press point.
//   touch       the first two fingers on a touch screen are fingers 0 and 1 (a slot is free again
//               when its finger lifts; a third finger is ignored).
//   keys        go through as they are; Escape is the back key.
//
// Positions are screen pixels with the origin bottom left, as the engine has them. fromSdl()
// turns an SDL event into a DesktopEvent, scaling window coordinates to the app's screen.

#include <array>
#include <cstdint>
#include <optional>

#include "platform/core/Input.h"
#include "platform/core/Math.h"

union SDL_Event;

namespace engine {

struct DesktopEvent {
    enum class Kind : std::uint8_t { MouseDown, MouseMove, MouseUp, TouchDown, TouchMove, TouchUp, KeyDown, KeyUp };
    Kind kind = Kind::MouseMove;
    int button = 0;           // mouse: 0 left, 1 right
    std::int64_t finger = 0;  // touch: the device's own finger id
    Vector2 position;         // screen pixels, origin bottom left
    bool ctrl = false;        // mouse down: Ctrl was held
    KeyCode key = KeyCode::None;
};

class DesktopInput {
public:
    explicit DesktopInput(Input& target) : input(target) {}

    void handle(const DesktopEvent& event);

    // The SDL event as a DesktopEvent for a window of windowWidth x windowHeight (window
    // coordinates) showing a screen of screenWidth x screenHeight pixels; nullopt for events that
    // are not input, keys the app has no code for, key repeats and the mouse events SDL makes up
    // from touches.
    static std::optional<DesktopEvent> fromSdl(const SDL_Event& event, int windowWidth, int windowHeight,
                                               int screenWidth, int screenHeight);
    // The engine's code for an SDL key code; None when it has none.
    static KeyCode keyFromSdl(std::int32_t sdlKey);

    bool pinching() const { return pinch; }

private:
    void mouseDown(const DesktopEvent& event);
    void mouseMove(const DesktopEvent& event);
    void mouseUp(const DesktopEvent& event);
    int touchSlot(std::int64_t finger) const;

    Input& input;
    bool leftHeld = false;
    bool pinch = false;
    Vector2 pinchCentre;
    std::array<std::optional<std::int64_t>, 2> touchFingers;  // device finger in slot 0 and 1
};

}  // namespace engine
