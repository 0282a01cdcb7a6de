/*
 * Collects touch, key and mouse events in a queue and turns them into state that holds still for a
 * whole frame. The reporting calls only append; snapshot() clears last frame's edges, applies at
 * most one event per finger, per key and per mouse button press or release, and puts the rest back
 * for the next frame. The getters read that applied state, while fingerHeld and fingerPosition
 * also look ahead through the queue. Finger 0 drives mouse button 0 as well, so code that reads
 * the mouse also sees touches.
 */
#include "platform/core/Input.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Object.h"

namespace engine {

namespace {

// The position in the table is the KeyCode value, so the order must follow the enum: "A" is entry
// 10. The assertion below compares only the number of entries and would not notice two swapped
// names.
constexpr std::string_view keyNames[] = {
    "None",   "Escape", "Space", "Return", "Backspace", "Tab", "LeftArrow", "RightArrow", "UpArrow",     "DownArrow",
    "A",      "B",      "C",     "D",      "E",         "F",   "G",         "H",          "I",           "J",
    "K",      "L",      "M",     "N",      "O",         "P",   "Q",         "R",          "S",           "T",
    "U",      "V",      "W",     "X",      "Y",         "Z",   "0",         "1",          "2",           "3",
    "4",      "5",      "6",     "7",      "8",         "9",   "LeftShift", "RightShift", "LeftControl", "RightControl",
    "Mouse0", "Mouse1"};
static_assert(std::size(keyNames) == static_cast<std::size_t>(KeyCode::Count));

bool sameText(std::string_view a, std::string_view b) {
    // Sizes are compared first because std::equal reads as many characters from b as a has. The
    // casts matter because tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

KeyCode keyFromName(std::string_view name) {
    // Two aliases that the table lacks: "Back" gives Escape and "Enter" gives Return, in any
    // letter case.
    if (sameText(name, "Back") || sameText(name, "Enter"))
        return sameText(name, "Back") ? KeyCode::Escape : KeyCode::Return;
    for (std::size_t i = 1; i < std::size(keyNames); ++i)
        if (sameText(name, keyNames[i])) return static_cast<KeyCode>(i);
    return KeyCode::None;
}

std::string_view keyName(KeyCode key) {
    const auto i = static_cast<std::size_t>(key);
    return i < std::size(keyNames) ? keyNames[i] : "None";
}

const Touch& Input::touch(int index) const {
    if (index < 0 || index >= touchCount())
        throw IndexOutOfRange("touch index " + std::to_string(index) + " out of range (" +
                              std::to_string(touchCount()) + " touches)");
    return touches[static_cast<std::size_t>(index)];
}

bool Input::getMouseButton(int button) const {
    // Buttons other than 0 to 2 read as not pressed instead of indexing outside the array.
    return button >= 0 && button < 3 && mouseHeld[static_cast<std::size_t>(button)];
}
bool Input::getMouseButtonDown(int button) const {
    return button >= 0 && button < 3 && mouseDownNow[static_cast<std::size_t>(button)];
}
bool Input::getMouseButtonUp(int button) const {
    return button >= 0 && button < 3 && mouseUpNow[static_cast<std::size_t>(button)];
}

bool Input::anyKeyDown() const {
    // A touch that begins with finger 0 counts here too, since it sets the down flag of mouse
    // button 0.
    return std::any_of(down.begin(), down.end(), [](bool b) { return b; }) ||
        std::any_of(mouseDownNow.begin(), mouseDownNow.end(), [](bool b) { return b; });
}

void Input::touchBegin(int finger, Vector2 position) { queue.push_back({Kind::Begin, finger, position}); }
void Input::touchMove(int finger, Vector2 position) { queue.push_back({Kind::Move, finger, position}); }
void Input::touchEnd(int finger, Vector2 position) { queue.push_back({Kind::End, finger, position}); }
void Input::keyDown(KeyCode key) { queue.push_back({Kind::KeyDown, static_cast<int>(key), {}}); }
void Input::keyUp(KeyCode key) { queue.push_back({Kind::KeyUp, static_cast<int>(key), {}}); }
void Input::mouseDown(int button, Vector2 position) { queue.push_back({Kind::MouseDown, button, position}); }
void Input::mouseMove(Vector2 position) { queue.push_back({Kind::MouseMove, 0, position}); }
void Input::mouseUp(int button, Vector2 position) { queue.push_back({Kind::MouseUp, button, position}); }

bool Input::fingerHeld(int finger) const {
    bool isHeld = std::any_of(touches.begin(), touches.end(), [&](const Touch& t) {
        return t.fingerId == finger && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    });
    // Replays the queued events over the applied touches, so the last Begin or End wins: a queued
    // Begin already counts as held. The kind is checked because key codes and mouse buttons share
    // the id field.
    for (const Pending& e : queue)
        if (e.id == finger && (e.kind == Kind::Begin || e.kind == Kind::End)) isHeld = e.kind == Kind::Begin;
    return isHeld;
}

std::optional<Vector2> Input::fingerPosition(int finger) const {
    std::optional<Vector2> at;
    for (const Touch& t : touches)
        if (t.fingerId == finger) at = t.position;
    for (const Pending& e : queue)
        if (e.id == finger && (e.kind == Kind::Begin || e.kind == Kind::Move || e.kind == Kind::End)) at = e.position;
    return at;
}

void Input::applyMouse(const Pending& e) {
    // Unlike the getters, which reject other buttons, this folds them into range: button 5 is
    // recorded as button 2.
    const auto b = static_cast<std::size_t>(std::clamp(e.id, 0, 2));
    switch (e.kind) {
        case Kind::MouseDown:
            mouseHeld[b] = true;
            mouseDownNow[b] = true;
            mousePos = e.position;
            break;
        case Kind::MouseUp:
            mouseHeld[b] = false;
            mouseUpNow[b] = true;
            mousePos = e.position;
            break;
        case Kind::MouseMove: mousePos = e.position; break;
        default: break;
    }
}

void Input::snapshot() {
    // Touches that ended last frame are gone; the rest are still unless an event moves them.
    std::erase_if(touches,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    // Without this reset, a finger that gets no event this frame would keep reporting its last
    // movement.
    for (Touch& t : touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    down.fill(false);
    up.fill(false);
    mouseDownNow.fill(false);
    mouseUpNow.fill(false);

    // One event per finger, key and mouse button per frame; the rest wait, in order.
    deferred.clear();
    // One bit per finger or key marks what has already had its event this frame. The two key words
    // cover codes 0 to 127, so code 70 is bit 6 of the second word.
    std::uint64_t seenFingers = 0, seenKeys[2] = {0, 0};
    std::uint8_t seenMouse = 0;
    processing.swap(queue);
    for (const Pending& e : processing) {
        const bool isTouch = e.kind == Kind::Begin || e.kind == Kind::Move || e.kind == Kind::End;
        const bool isKey = e.kind == Kind::KeyDown || e.kind == Kind::KeyUp;
        if (isTouch) {
            const std::uint64_t bit = 1ull << (e.id & 63);
            // A tap queued as Begin and End within one frame is spread out: this snapshot shows
            // Began, the next one Ended, and the one after drops the touch. Once a finger's event
            // is deferred, its later ones are too, which keeps their order.
            if (seenFingers & bit) {
                deferred.push_back(e);
                continue;
            }
            seenFingers |= bit;
            auto it = std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == e.id; });
            if (e.kind == Kind::Begin) {
                // A Begin for a finger already listed restarts its entry, so a finger never has
                // two.
                if (it == touches.end())
                    touches.push_back(Touch{e.id, e.position, {}, TouchPhase::Began, 1});
                else
                    *it = Touch{e.id, e.position, {}, TouchPhase::Began, 1};
            } else if (it != touches.end()) {
                // The delta needs the old position, so it is computed before the overwrite: from
                // (10, 10) to (13, 14) gives (3, 4).
                it->deltaPosition = e.position - it->position;
                it->position = e.position;
                it->phase = e.kind == Kind::Move ? TouchPhase::Moved : TouchPhase::Ended;
            }
            if (e.id == 0) {  // finger 0 doubles as the mouse
                const Kind mouseKind = e.kind == Kind::Begin ? Kind::MouseDown
                    : e.kind == Kind::End                    ? Kind::MouseUp
                                                             : Kind::MouseMove;
                applyMouse({mouseKind, 0, e.position});
            }
        } else if (isKey) {
            const auto k = static_cast<std::size_t>(e.id);
            std::uint64_t& seen = seenKeys[k / 64];
            const std::uint64_t bit = 1ull << (k % 64);
            if (seen & bit) {
                deferred.push_back(e);
                continue;
            }
            seen |= bit;
            if (e.kind == Kind::KeyDown) {
                // Only a change of state makes an edge: repeated KeyDown events for a held key do
                // not set `down` again, and a KeyUp for a key that is not held sets no `up`.
                if (!held[k]) down[k] = true;
                held[k] = true;
            } else {
                if (held[k]) up[k] = true;
                held[k] = false;
            }
        } else {
            const std::uint8_t bit = static_cast<std::uint8_t>(1u << std::clamp(e.id, 0, 2));
            // Moves are exempt from the limit, so all queued moves apply in this frame and the
            // last position stands; only a second press or release of the same button waits.
            if (e.kind != Kind::MouseMove && (seenMouse & bit)) {
                deferred.push_back(e);
                continue;
            }
            if (e.kind != Kind::MouseMove) seenMouse |= bit;
            applyMouse(e);
        }
    }
    processing.clear();
    // Deferred events go in at the front so that they are applied before anything reported later.
    queue.insert(queue.begin(), deferred.begin(), deferred.end());
}

}  // namespace engine
