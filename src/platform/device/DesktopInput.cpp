/*
 * Translates SDL events into device-neutral ones and plays those into the engine's input as two
 * fingers, a pointer and keys. fromSdl is stateless towards the object: it filters and scales an
 * event, and handle then applies the result. Mouse and touch screen compete for the same fingers 0
 * and 1, so leftHeld and touchFingers together record who holds them, and a press from the other
 * side is ignored until they are released.
 */
#include "platform/device/DesktopInput.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

void DesktopInput::handle(const DesktopEvent& event) {
    using Kind = DesktopEvent::Kind;
    switch (event.kind) {
        case Kind::MouseDown: mouseDown(event); break;
        case Kind::MouseMove: mouseMove(event); break;
        case Kind::MouseUp: mouseUp(event); break;
        case Kind::TouchDown: {
            // A finger that already has a slot is not started twice.
            if (touchSlot(event.finger) >= 0 || leftHeld) break;  // the mouse has finger 0 already
            // The lowest free slot is taken. If device fingers 7 and 9 hold slots 0 and 1 and 7
            // lifts, 9 stays in slot 1 and the next finger gets slot 0.
            auto free = std::find(touchFingers.begin(), touchFingers.end(), std::nullopt);
            if (free == touchFingers.end()) break;  // a third finger
            *free = event.finger;
            input.touchBegin(static_cast<int>(free - touchFingers.begin()), event.position);
            break;
        }
        case Kind::TouchMove:
            // Fingers that were refused a slot on the way down have none here, so their moves and
            // lifts drop out.
            if (const int slot = touchSlot(event.finger); slot >= 0) input.touchMove(slot, event.position);
            break;
        case Kind::TouchUp:
            if (const int slot = touchSlot(event.finger); slot >= 0) {
                input.touchEnd(slot, event.position);
                // The slot is freed only after touchEnd, which still needs its number.
                touchFingers[static_cast<std::size_t>(slot)].reset();
            }
            break;
        case Kind::KeyDown:
            if (event.key != KeyCode::None) input.keyDown(event.key);
            break;
        case Kind::KeyUp:
            if (event.key != KeyCode::None) input.keyUp(event.key);
            break;
    }
}

void DesktopInput::mouseDown(const DesktopEvent& event) {
    if (event.button == 1) {
        input.mouseDown(1, event.position);
        return;
    }
    // A left press is refused while any touch finger is down, since both would drive finger 0.
    if (event.button != 0 || leftHeld || touchFingers[0] || touchFingers[1]) return;
    leftHeld = true;
    // Ctrl counts at the moment of the press; pressing or releasing it during the drag changes
    // nothing. Both fingers start on the same point and spread as the pointer moves away.
    pinch = event.ctrl;
    pinchCentre = event.position;
    input.touchBegin(0, event.position);
    if (pinch) input.touchBegin(1, event.position);
}

void DesktopInput::mouseMove(const DesktopEvent& event) {
    if (!leftHeld) {
        input.mouseMove(event.position);
        return;
    }
    input.touchMove(0, event.position);
    // Mirrors the pointer through the press point: with the centre at (100, 100) and the pointer
    // at (130, 110), finger 1 is at (70, 90).
    if (pinch) input.touchMove(1, pinchCentre * 2.f - event.position);
}

void DesktopInput::mouseUp(const DesktopEvent& event) {
    if (event.button == 1) {
        input.mouseUp(1, event.position);
        return;
    }
    // The release of a press that was refused ends no finger.
    if (event.button != 0 || !leftHeld) return;
    input.touchEnd(0, event.position);
    if (pinch) input.touchEnd(1, pinchCentre * 2.f - event.position);
    leftHeld = pinch = false;
}

int DesktopInput::touchSlot(std::int64_t finger) const {
    // An empty slot compares unequal to every finger id, so it needs no separate test.
    for (std::size_t i = 0; i < touchFingers.size(); ++i)
        if (touchFingers[i] == finger) return static_cast<int>(i);
    return -1;
}

KeyCode DesktopInput::keyFromSdl(std::int32_t key) {
    // Works by offset, so KeyCode must keep its letters consecutive, as SDL does: SDLK_c is 2 past
    // SDLK_a and becomes A + 2. The digits below need the same.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    switch (key) {
        case SDLK_ESCAPE:
        // Android's back button arrives as SDLK_AC_BACK and shares the code of Escape.
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        default: return KeyCode::None;
    }
}

std::optional<DesktopEvent> DesktopInput::fromSdl(const SDL_Event& e, int windowWidth, int windowHeight,
                                                  int screenWidth, int screenHeight) {
    // The lower bound of 1 avoids dividing by zero for a window without area.
    const float sx = static_cast<float>(screenWidth) / static_cast<float>(std::max(windowWidth, 1));
    const float sy = static_cast<float>(screenHeight) / static_cast<float>(std::max(windowHeight, 1));
    // Window coordinates run from the top; the engine's from the bottom.
    const auto window = [&](int x, int y) {
        // The half moves to the centre of the window pixel before scaling. For an 800x600 window
        // on a 1600x1200 screen, (0, 0) becomes (1, 1199) and the bottom row, y = 599, becomes 1.
        return Vector2{(static_cast<float>(x) + 0.5f) * sx,
                       static_cast<float>(screenHeight) - (static_cast<float>(y) + 0.5f) * sy};
    };
    const auto normalised = [&](float x, float y) {
        // SDL gives finger positions as fractions of the window, so the window size plays no part:
        // y = 0.25 on a 1200 pixel high screen becomes 900.
        return Vector2{x * static_cast<float>(screenWidth), (1 - y) * static_cast<float>(screenHeight)};
    };
    using Kind = DesktopEvent::Kind;
    DesktopEvent out;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL can also report a touch as a mouse event; letting it through would deliver the
            // same press twice.
            if (e.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT) return std::nullopt;
            out.kind = e.type == SDL_MOUSEBUTTONDOWN ? Kind::MouseDown : Kind::MouseUp;
            out.button = e.button.button == SDL_BUTTON_LEFT ? 0 : 1;
            out.position = window(e.button.x, e.button.y);
            // The button event carries no modifiers, so the keyboard state is read at conversion
            // time; events should be converted as they are polled.
            out.ctrl = (SDL_GetModState() & KMOD_CTRL) != 0;
            return out;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            out.kind = Kind::MouseMove;
            out.position = window(e.motion.x, e.motion.y);
            return out;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            out.kind = e.type == SDL_FINGERDOWN ? Kind::TouchDown
                : e.type == SDL_FINGERUP        ? Kind::TouchUp
                                                : Kind::TouchMove;
            out.finger = static_cast<std::int64_t>(e.tfinger.fingerId);
            out.position = normalised(e.tfinger.x, e.tfinger.y);
            return out;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat) return std::nullopt;
            out.kind = e.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp;
            out.key = keyFromSdl(e.key.keysym.sym);
            if (out.key == KeyCode::None) return std::nullopt;
            return out;
        default: return std::nullopt;
    }
}

}  // namespace engine
