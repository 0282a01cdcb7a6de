// The desktop's mouse, touch screen and keys as engine fingers and keys, event by event, and
// SDL's events turned into desktop events (window coordinates scaled onto the screen, y flipped).

#include <gtest/gtest.h>

#include <SDL.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/core/TouchPhaseName.h"
#include "platform/device/DesktopInput.h"

namespace engine {
namespace {

using Kind = DesktopEvent::Kind;

// Ctrl is off unless asked for, so in a drag built from these only the press carries it.
DesktopEvent mouse(Kind kind, float x, float y, bool ctrl = false, int button = 0) {
    DesktopEvent e;
    e.kind = kind;
    e.button = button;
    e.position = {x, y};
    e.ctrl = ctrl;
    return e;
}
DesktopEvent touch(Kind kind, std::int64_t finger, float x, float y) {
    DesktopEvent e;
    e.kind = kind;
    e.finger = finger;
    e.position = {x, y};
    return e;
}
DesktopEvent key(Kind kind, KeyCode code) {
    DesktopEvent e;
    e.kind = kind;
    e.key = code;
    return e;
}

// The fingers (and mouse button 0 and the back key) as one frame sees them.
std::string frameOf(const Input& input) {
    // Touches are printed in the order the input lists them, not sorted by id, so the expected
    // strings pin that order too. Each entry ends with a space, which the expected strings must
    // repeat.
    std::ostringstream out;
    for (const Touch& t : input.allTouches())
        out << t.fingerId << ":" << phaseName(t.phase) << "(" << t.position.x << "," << t.position.y << ") ";
    // Button 0 is also expected while finger 0 is held by a touch, so "m0" shows up in the touch
    // cases. It goes away in the frame where finger 0 ends, even if finger 1 is still down.
    if (input.getMouseButton(0)) out << "m0 ";
    if (input.getMouseButton(1)) out << "m1 ";
    if (input.getKey(KeyCode::Escape)) out << "back ";
    if (input.getKey(KeyCode::A)) out << "A ";
    return out.str();
}

TEST(DesktopInputTest, EventsBecomeFingersAndKeys) {
    // Entry i of `events` is handled just before entry i of `frames` is read, so both lists need
    // the same length.
    struct Case {
        const char* name;
        std::vector<DesktopEvent> events;  // one per frame
        std::vector<std::string> frames;   // what each frame sees
    } cases[] = {
        {"a mouse drag is finger 0",
         {mouse(Kind::MouseDown, 10, 20), mouse(Kind::MouseMove, 30, 20), mouse(Kind::MouseUp, 30, 25)},
         {"0:Began(10,20) m0 ", "0:Moved(30,20) m0 ", "0:Ended(30,25) "}},
        {"moving with no button held touches nothing",
         {mouse(Kind::MouseMove, 5, 5), mouse(Kind::MouseDown, 5, 5, false, 1), mouse(Kind::MouseUp, 5, 5, false, 1)},
         {"", "m1 ", ""}},
        {"Ctrl+drag pinches around the press point",
         {mouse(Kind::MouseDown, 100, 100, true), mouse(Kind::MouseMove, 120, 90), mouse(Kind::MouseUp, 130, 100)},
         {"0:Began(100,100) 1:Began(100,100) m0 ", "0:Moved(120,90) 1:Moved(80,110) m0 ",
          "0:Ended(130,100) 1:Ended(70,100) "}},
        {"two touch fingers; a third is ignored; a lifted slot is reused",
         {touch(Kind::TouchDown, 71, 1, 2), touch(Kind::TouchDown, 9, 3, 4), touch(Kind::TouchDown, 5, 9, 9),
          touch(Kind::TouchMove, 5, 8, 8), touch(Kind::TouchUp, 71, 1, 3), touch(Kind::TouchDown, 5, 6, 6)},
         {"0:Began(1,2) m0 ", "0:Stationary(1,2) 1:Began(3,4) m0 ", "0:Stationary(1,2) 1:Stationary(3,4) m0 ",
          "0:Stationary(1,2) 1:Stationary(3,4) m0 ", "0:Ended(1,3) 1:Stationary(3,4) ",
          "1:Stationary(3,4) 0:Began(6,6) m0 "}},
        {"the mouse does not take a finger a touch holds",
         {touch(Kind::TouchDown, 1, 1, 1), mouse(Kind::MouseDown, 50, 50), mouse(Kind::MouseUp, 50, 50)},
         {"0:Began(1,1) m0 ", "0:Stationary(1,1) m0 ", "0:Stationary(1,1) m0 "}},
        {"keys go through; Escape is the back key",
         {key(Kind::KeyDown, KeyCode::Escape), key(Kind::KeyUp, KeyCode::Escape), key(Kind::KeyDown, KeyCode::A)},
         {"back ", "", "A "}},
    };
    // In the pinch case finger 1 mirrors finger 0 through the press point: pressed at (100,100)
    // and moved to (120,90), it lands on (200-120, 200-90) = (80,110). The move carries no Ctrl,
    // so the press alone decides. In the touch case finger 5 is ignored while 71 and 9 hold both
    // slots, and its move is too; once 71 lifts, a new press of 5 gets id 0 but is listed after
    // finger 1.
    for (const Case& c : cases) {
        Input input;
        // Fresh objects for each case, since some cases end with a finger or key still held.
        DesktopInput desktop(input);
        ASSERT_EQ(c.events.size(), c.frames.size()) << c.name;
        for (std::size_t i = 0; i < c.events.size(); ++i) {
            desktop.handle(c.events[i]);
            // The snapshot closes the frame, so it must follow the event. One event per snapshot
            // keeps Began, Moved and Ended visible one by one.
            input.snapshot();
            EXPECT_EQ(frameOf(input), c.frames[i]) << c.name << ", frame " << i;
        }
    }
}

TEST(DesktopInputTest, SdlEventsAreScaledOntoTheScreenWithTheOriginBottomLeft) {
    // A 640x360 window showing a 1280x720 screen.
    const auto convert = [](const SDL_Event& e) { return DesktopInput::fromSdl(e, 640, 360, 1280, 720); };
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    // The scale is 1280/640 = 2. The expected point fits the middle of the window's top left
    // pixel: x = 0.5 * 2 = 1 and y = 720 - 0.5 * 2 = 719.
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 0;
    e.button.y = 0;
    auto down = convert(e);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->kind, Kind::MouseDown);
    EXPECT_FLOAT_EQ(down->position.x, 1);
    EXPECT_FLOAT_EQ(down->position.y, 719);

    e.button.which = SDL_TOUCH_MOUSEID;  // SDL's copy of a touch: the touch itself counts
    EXPECT_FALSE(convert(e));

    e = {};
    e.type = SDL_FINGERMOTION;
    e.tfinger.fingerId = 4;
    // SDL gives finger positions as fractions of the window, so only the screen size counts: x =
    // 0.25 * 1280 = 320, and with y flipped (1 - 0.75) * 720 = 180.
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.75f;
    auto moved = convert(e);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->kind, Kind::TouchMove);
    EXPECT_EQ(moved->finger, 4);
    EXPECT_FLOAT_EQ(moved->position.x, 320);
    EXPECT_FLOAT_EQ(moved->position.y, 180);

    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    ASSERT_TRUE(convert(e));
    EXPECT_EQ(convert(e)->key, KeyCode::Escape);
    // SDL marks the repeated key-downs of a held key this way; they must not count as new presses.
    e.key.repeat = 1;
    EXPECT_FALSE(convert(e));
    // Cleared again so that the unknown key is the only reason left for an empty result.
    e.key.repeat = 0;
    e.key.keysym.sym = SDLK_F5;  // no engine code
    EXPECT_FALSE(convert(e));
    EXPECT_EQ(DesktopInput::keyFromSdl(SDLK_q), KeyCode::Q);
    EXPECT_EQ(DesktopInput::keyFromSdl(SDLK_7), KeyCode::Alpha7);
}

}  // namespace
}  // namespace engine
