#pragma once
// Input: touches, mouse and keys as the app sees them during one frame. Tests and the runner
// inject events; the engine takes a snapshot at the input step of each frame, so a state stays
// the same for the whole frame. Positions are screen pixels, origin bottom left.
//
// Per finger, at most one injected event is applied per frame (later ones wait for the next
// frames), so a touch that begins and ends in one go still shows a Began frame and an Ended
// frame. A finger held still reads Stationary. Finger 0 also drives mouse button 0.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

enum class KeyCode : std::uint8_t {
    None,
    Escape,
    Space,
    Return,
    Backspace,
    Tab,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    Mouse0,
    Mouse1,
    Count
};
// "Escape", "Space", "A", "0", "LeftArrow", ... (case-insensitive); None when unknown.
KeyCode keyFromName(std::string_view name);
std::string_view keyName(KeyCode key);

class Input {
public:
    // Queries (valid for the current frame).
    int touchCount() const { return static_cast<int>(touches.size()); }
    const Touch& touch(int index) const;  // throws IndexOutOfRange past touchCount()
    const std::vector<Touch>& allTouches() const { return touches; }
    bool getKey(KeyCode key) const { return held[index(key)]; }
    bool getKeyDown(KeyCode key) const { return down[index(key)]; }
    bool getKeyUp(KeyCode key) const { return up[index(key)]; }
    bool getMouseButton(int button) const;
    bool getMouseButtonDown(int button) const;
    bool getMouseButtonUp(int button) const;
    Vector2 mousePosition() const { return mousePos; }
    bool anyKeyDown() const;

    // Injection: queued, applied at the next snapshot.
    void touchBegin(int finger, Vector2 position);
    void touchMove(int finger, Vector2 position);
    void touchEnd(int finger, Vector2 position);
    void keyDown(KeyCode key);
    void keyUp(KeyCode key);
    void mouseDown(int button, Vector2 position);
    void mouseMove(Vector2 position);
    void mouseUp(int button, Vector2 position);
    // Fingers held or queued now (for scripted drags).
    bool fingerHeld(int finger) const;
    std::optional<Vector2> fingerPosition(int finger) const;

    // Frame step: applies queued events.
    void snapshot();

private:
    enum class Kind : std::uint8_t { Begin, Move, End, KeyDown, KeyUp, MouseDown, MouseMove, MouseUp };
    struct Pending {
        Kind kind;
        int id;  // finger, key or mouse button
        Vector2 position;
    };
    static std::size_t index(KeyCode key) { return static_cast<std::size_t>(key); }
    void applyMouse(const Pending& e);

    std::vector<Touch> touches;
    std::vector<Pending> queue;       // injected, applied at the next snapshot
    std::vector<Pending> processing;  // the snapshot's batch (both keep their capacity)
    std::vector<Pending> deferred;
    std::array<bool, static_cast<std::size_t>(KeyCode::Count)> held{}, down{}, up{};
    std::array<bool, 3> mouseHeld{}, mouseDownNow{}, mouseUpNow{};
    Vector2 mousePos;
};

}  // namespace engine
