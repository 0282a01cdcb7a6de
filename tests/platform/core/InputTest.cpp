// Input: touches, keys and the mouse as snapshots per frame, from injected events.

#include "platform/core/Input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/TouchPhaseName.h"

namespace engine {
namespace {

// "finger:phase" for each touch of the current frame.
std::string touches(const Input& in) {
    // One string holds the whole frame, so a single comparison also catches extra, missing or
    // reordered touches.
    std::string s;
    for (const Touch& t : in.allTouches())
        s += (s.empty() ? "" : " ") + std::to_string(t.fingerId) + ":" + phaseName(t.phase);
    return s;
}

class InputTest : public ::testing::Test {
protected:
    Engine e;
    // Bound to the engine's own input, so the engine has to be declared first: members are
    // initialised in order of declaration.
    Input& in = e.input();
};

TEST_F(InputTest, TouchPhasesAcrossFrames) {
    in.touchBegin(0, {100, 200});
    EXPECT_EQ(in.touchCount(), 0);  // nothing until the next frame's snapshot
    e.step();
    EXPECT_EQ(touches(in), "0:Began");
    EXPECT_EQ(in.touch(0).position, (Vector2{100, 200}));
    e.step();
    EXPECT_EQ(touches(in), "0:Stationary");
    in.touchMove(0, {130, 190});
    e.step();
    EXPECT_EQ(touches(in), "0:Moved");
    // The delta is new minus old position: 130 - 100 = 30 and 190 - 200 = -10.
    EXPECT_EQ(in.touch(0).deltaPosition, (Vector2{30, -10}));
    e.step();
    EXPECT_EQ(touches(in), "0:Stationary");
    // Without a move in this frame the delta falls back to zero, while the position keeps its last
    // value.
    EXPECT_EQ(in.touch(0).deltaPosition, (Vector2{0, 0}));
    EXPECT_EQ(in.touch(0).position, (Vector2{130, 190}));
    in.touchEnd(0, {140, 190});
    e.step();
    // The ended touch stays listed for one frame with its final position, so game code can react
    // to the release, and is gone in the next.
    EXPECT_EQ(touches(in), "0:Ended");
    EXPECT_EQ(in.touch(0).position, (Vector2{140, 190}));
    e.step();
    EXPECT_EQ(in.touchCount(), 0);
    // The list is empty here, so index 0 fails just as a negative one does.
    EXPECT_THROW(in.touch(0), IndexOutOfRange);
    EXPECT_THROW(in.touch(-1), IndexOutOfRange);
}

TEST_F(InputTest, OneEventPerFingerPerFrame) {
    // A whole tap queued at once still shows each phase in its own frame.
    in.touchBegin(0, {10, 10});
    in.touchMove(0, {20, 10});
    // The two moves are not merged: each takes a frame of its own.
    in.touchMove(0, {30, 10});
    in.touchEnd(0, {30, 10});
    in.touchBegin(1, {500, 500});  // another finger goes along in the same frames
    in.touchEnd(1, {500, 500});
    std::vector<std::string> frames;
    for (int i = 0; i < 5; ++i) {
        e.step();
        frames.push_back(touches(in));
    }
    // Finger 0 has four queued events and needs four frames, finger 1 has two and is gone after
    // the second. The fifth frame shows no touches.
    EXPECT_EQ(frames, (std::vector<std::string>{"0:Began 1:Began", "0:Moved 1:Ended", "0:Moved", "0:Ended", ""}));
}

TEST_F(InputTest, KeysDownHeldUp) {
    in.keyDown(KeyCode::Escape);
    e.step();
    EXPECT_TRUE(in.getKeyDown(KeyCode::Escape));
    EXPECT_TRUE(in.getKey(KeyCode::Escape));
    EXPECT_TRUE(in.anyKeyDown());
    EXPECT_FALSE(in.getKeyDown(KeyCode::Space));
    e.step();
    // The down flag lasts one frame; the held state stays until the up is applied.
    EXPECT_FALSE(in.getKeyDown(KeyCode::Escape));
    EXPECT_TRUE(in.getKey(KeyCode::Escape));
    in.keyUp(KeyCode::Escape);
    e.step();
    EXPECT_TRUE(in.getKeyUp(KeyCode::Escape));
    // In the frame of the up the key already counts as released.
    EXPECT_FALSE(in.getKey(KeyCode::Escape));
    e.step();
    EXPECT_FALSE(in.getKeyUp(KeyCode::Escape));

    // Down and up queued together: a down frame, then an up frame.
    in.keyDown(KeyCode::A);
    // This up has to wait a frame, or the press of A would be lost to code that polls once per
    // frame.
    in.keyUp(KeyCode::A);
    in.keyDown(KeyCode::B);
    e.step();
    EXPECT_TRUE(in.getKeyDown(KeyCode::A));
    EXPECT_TRUE(in.getKeyDown(KeyCode::B));
    // B's down shares the frame with A's, while A's up is still waiting.
    EXPECT_FALSE(in.getKeyUp(KeyCode::A));
    e.step();
    EXPECT_TRUE(in.getKeyUp(KeyCode::A));
    EXPECT_FALSE(in.getKey(KeyCode::A));
    EXPECT_TRUE(in.getKey(KeyCode::B));

    // An up without a down, or a second down while held, reports nothing new.
    in.keyUp(KeyCode::C);
    // B is still held from the block above, so this down changes nothing.
    in.keyDown(KeyCode::B);
    e.step();
    EXPECT_FALSE(in.getKeyUp(KeyCode::C));
    EXPECT_FALSE(in.getKeyDown(KeyCode::B));
    EXPECT_TRUE(in.getKey(KeyCode::B));
}

TEST_F(InputTest, FingerZeroDrivesTheMouse) {
    in.touchBegin(0, {50, 60});
    e.step();
    EXPECT_TRUE(in.getMouseButtonDown(0));
    EXPECT_TRUE(in.getMouseButton(0));
    EXPECT_EQ(in.mousePosition(), (Vector2{50, 60}));
    in.touchMove(0, {70, 60});
    e.step();
    // The button follows the touch: down only in the frame of Began, held while the finger stays,
    // up in the frame of Ended.
    EXPECT_FALSE(in.getMouseButtonDown(0));
    EXPECT_TRUE(in.getMouseButton(0));
    EXPECT_EQ(in.mousePosition(), (Vector2{70, 60}));
    in.touchEnd(0, {75, 60});
    e.step();
    EXPECT_TRUE(in.getMouseButtonUp(0));
    EXPECT_FALSE(in.getMouseButton(0));
    // The release carries its own position, which the mouse keeps after the finger is gone.
    EXPECT_EQ(in.mousePosition(), (Vector2{75, 60}));

    // Other fingers leave the mouse alone.
    in.touchBegin(1, {900, 900});
    e.step();
    EXPECT_FALSE(in.getMouseButtonDown(0));
    EXPECT_EQ(in.mousePosition(), (Vector2{75, 60}));
    // A button that was not pressed reads as false, not as an error.
    EXPECT_FALSE(in.getMouseButton(7));

    // The mouse on its own does not make touches.
    in.mouseDown(1, {5, 5});
    e.step();
    EXPECT_TRUE(in.getMouseButtonDown(1));
    // Finger 1 is still down from the block above, now in its second frame. The mouse button must
    // add no entry beside it.
    EXPECT_EQ(touches(in), "1:Stationary");
    in.mouseUp(1, {6, 6});
    e.step();
    EXPECT_TRUE(in.getMouseButtonUp(1));
}

// Unlike the snapshot, fingerHeld and fingerPosition take queued events into account, so they
// change at once after an inject call.
TEST_F(InputTest, HeldFingersAndPositionsSeeQueuedEvents) {
    EXPECT_FALSE(in.fingerHeld(0));
    // A finger that has not touched yet has no position, hence the optional.
    EXPECT_FALSE(in.fingerPosition(0).has_value());
    in.touchBegin(0, {1, 2});
    EXPECT_TRUE(in.fingerHeld(0));  // queued, not yet applied
    EXPECT_EQ(in.fingerPosition(0), (Vector2{1, 2}));
    e.step();
    in.touchMove(0, {3, 4});
    EXPECT_EQ(in.fingerPosition(0), (Vector2{3, 4}));
    in.touchEnd(0, {3, 4});
    // The end is only queued, behind a move that is not applied yet, but the finger already counts
    // as lifted.
    EXPECT_FALSE(in.fingerHeld(0));
    // The queued move and end take one frame each; the third frame runs with nothing left for this
    // finger.
    e.runFrames(3);
    EXPECT_FALSE(in.fingerHeld(0));
}

TEST_F(InputTest, TheSnapshotHoldsForTheWholeFrame) {
    // Events injected by a hook during a frame are seen from the next frame on.
    struct Tapper : Component {
        bool downInUpdate = false, downInLateUpdate = false;
        void update() override {
            downInUpdate = input().getKeyDown(KeyCode::Space);
            // Queued in the first frame, after the flag above was read. If lateUpdate of that
            // frame saw the key, the two hooks would disagree within one frame.
            if (engine().frameCount() == 1) input().keyDown(KeyCode::Space);
        }
        void lateUpdate() override { downInLateUpdate = input().getKeyDown(KeyCode::Space); }
    };
    Tapper& t = e.activeScene().createObject("T").addComponent<Tapper>();
    e.step();
    EXPECT_FALSE(t.downInUpdate);
    EXPECT_FALSE(t.downInLateUpdate);
    e.step();
    // Both hooks of the second frame see the same down.
    EXPECT_TRUE(t.downInUpdate);
    EXPECT_TRUE(t.downInLateUpdate);
}

TEST_F(InputTest, KeyNamesAndCodes) {
    struct Case {
        const char* name;
        KeyCode key;
    };
    // Several names may lead to one key, and case does not matter for the names tried here.
    // Unknown names give None.
    for (const Case c :
         {Case{"Escape", KeyCode::Escape}, Case{"escape", KeyCode::Escape}, Case{"Back", KeyCode::Escape},
          Case{"Enter", KeyCode::Return}, Case{"space", KeyCode::Space}, Case{"a", KeyCode::A},
          Case{"0", KeyCode::Alpha0}, Case{"9", KeyCode::Alpha9}, Case{"LeftArrow", KeyCode::LeftArrow},
          Case{"Hyper", KeyCode::None}, Case{"", KeyCode::None}, Case{"None", KeyCode::None}})
        EXPECT_EQ(keyFromName(c.name), c.key) << c.name;
    // Each code from 1 up to, but not including, Count needs a name that leads back to it. A key
    // without a name, or two keys sharing one, fails here.
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k)
        EXPECT_EQ(keyFromName(keyName(static_cast<KeyCode>(k))), static_cast<KeyCode>(k))
            << keyName(static_cast<KeyCode>(k));
}

}  // namespace
}  // namespace engine
