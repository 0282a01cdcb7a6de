// Selfie mode: stepping through a deck's animals, the holders' gestures and limits, the shutter.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scenes/CaptureScenes.h"
#include "capture/selfieScreenshot.h"
#include "capture/selfiesControl.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/io/Prefs.h"
#include "platform/media/Gallery.h"
#include "platform/media/MediaTestFolder.h"
#include "platform/ui/Text.h"

namespace faunix {
namespace {

class SelfieTest : public ::testing::Test {
protected:
    // Declared before the engine so that the folder is still there while the engine shuts down.
    engine::testing_support::MediaTestFolder dir;
    engine::Engine e{engine::EngineSettings{.webSettleWait = 30}};
    selfiesControl* selfie = nullptr;

    // Without a deck nothing is stored under typeLib. A test may call this more than once; each
    // load builds the scene anew, so selfie is looked up again and pointers kept from an earlier
    // call must not be used.
    void open(std::optional<int> deck) {
        e.application().persistentDataPath = dir.path.string();
        if (deck) e.prefs().setInt("typeLib", *deck);
        e.scenes().add("selfiesMode", buildSelfieScene);
        e.scenes().loadScene("selfiesMode");
        e.step();
        selfie = e.findObjectOfType<selfiesControl>();
        ASSERT_TRUE(selfie);
    }
    // The indices shown by stepping `steps` times in one direction from the first animal.
    std::vector<int> walk(int type, int steps) {
        // Type 0 steps forwards and type 1 backwards. The walk starts from the current posAnimal,
        // so a caller that wants the first animal has to set it to 0.
        std::vector<int> shown;
        for (int i = 0; i < steps; ++i) {
            selfie->nextAnimal(type);
            shown.push_back(selfie->posAnimal);
            EXPECT_TRUE(selfie->objEdit3->child(static_cast<std::size_t>(selfie->posAnimal)).activeSelf());
        }
        return shown;
    }
};

// Going forwards, deck 0 leaves out 4 and 5, deck 1 leaves out 3 and 5, and deck 2 leaves out 3
// and 4. With 34 children, a step back from 0 wraps to 33. Deck 3 does not move within the list,
// but the wrap at either end still works: back from 0 gives 33, and there it stays.
TEST_F(SelfieTest, EachDeckStepsOverItsSkipsAndWrapsBothWays) {
    struct Case {
        std::optional<int> deck;
        std::vector<int> forwards;   // from 0, six steps
        std::vector<int> backwards;  // from 0, three steps
    } cases[] = {
        {0, {1, 2, 3, 6, 7, 8}, {33, 32, 31}},
        {1, {1, 2, 4, 6, 7, 8}, {33, 32, 31}},
        {2, {1, 2, 5, 6, 7, 8}, {33, 32, 31}},
        {std::nullopt, {1, 2, 4, 6, 7, 8}, {33, 32, 31}},  // no deck stored: deck 1
        {3, {0, 0, 0, 0, 0, 0}, {33, 33, 33}},             // deck 3 does not step
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deck ? std::to_string(*c.deck) : "none");
        // Clears the deck stored by the case before, or the case without a deck would quietly
        // reuse it.
        e.prefs().deleteAll();
        open(c.deck);
        EXPECT_EQ(selfie->objEdit3->childCount(), 34u);
        EXPECT_EQ(walk(0, 6), c.forwards);
        // The forward walk left the position elsewhere; the backward one is expected to start at
        // the first animal.
        selfie->posAnimal = 0;
        EXPECT_EQ(walk(1, 3), c.backwards);
    }
    // Next from the last child wraps to the first, whatever the deck.
    open(3);
    selfie->posAnimal = 33;
    EXPECT_EQ(walk(0, 1), std::vector<int>{0});
}

TEST_F(SelfieTest, AStepPastSkippedLastChildrenWrapsToTheFirst) {
    open(0);
    // Deck 0 skips 30: with 31 animals, next from 29 has nowhere to go but the first.
    for (std::size_t i = selfie->objEdit3->childCount(); i > 31; --i) e.destroy(selfie->objEdit3->child(i - 1));
    e.step();  // destroys happen at the end of the frame
    ASSERT_EQ(selfie->objEdit3->childCount(), 31u);
    // From 29 the step meets 30, which is skipped, then 31, which is past the end, and so lands on
    // 0.
    selfie->posAnimal = 29;
    EXPECT_EQ(walk(0, 1), std::vector<int>{0});
}

TEST_F(SelfieTest, APinchClampsOnXAndZAndAStepPutsTheHoldersBack) {
    open(1);
    engine::Input& input = e.input();
    const auto scaleX = [&] { return selfie->objEdit->transform().localScale().x; };
    // Spreading the fingers grows the animal until the x scale passes maxsize.
    input.touchBegin(0, {900, 500});
    input.touchBegin(1, {1000, 500});
    e.step();
    // The fingers start 100 apart and gain 80 a frame, ending at x 100 and 1800. The next loop
    // picks them up from there, so the gesture has no jump.
    for (int i = 1; i <= 20; ++i) {
        input.touchMove(0, {900.f - 40.f * static_cast<float>(i), 500});
        input.touchMove(1, {1000.f + 40.f * static_cast<float>(i), 500});
        e.step();
    }
    EXPECT_FLOAT_EQ(scaleX(), selfie->maxsize);
    EXPECT_FLOAT_EQ(selfie->objEdit->transform().localScale().z, selfie->maxsize);
    // Pinching in shrinks it down to minsize (tested on z).
    selfie->minsize = 150;
    for (int i = 1; i <= 40; ++i) {
        input.touchMove(0, {100.f + 20.f * static_cast<float>(i), 500});
        input.touchMove(1, {1800.f - 20.f * static_cast<float>(i), 500});
        e.step();
    }
    EXPECT_FLOAT_EQ(selfie->objEdit->transform().localScale().z, selfie->minsize);
    // Two fingers may also move the second holder, so its offset has to stay within the pan limits
    // after all these moves.
    const engine::Vector3 panned = selfie->objEdit2->transform().localPosition();
    EXPECT_LE(std::abs(panned.x), selfiesControl::panLimitX);
    EXPECT_LE(std::abs(panned.y), selfiesControl::panLimitY);
    input.touchEnd(0, {900, 500});
    input.touchEnd(1, {1000, 500});
    // The lifted fingers get a frame of their own, so that no gesture is left to change the
    // holders after the step resets them.
    e.step();

    selfie->nextAnimal(0);
    // These are the holders' starting values; scale and position must not carry over from one
    // animal to the next.
    EXPECT_EQ(selfie->objEdit->transform().localScale(), (engine::Vector3{100, 100, 100}));
    EXPECT_EQ(selfie->objEdit->transform().localPosition(), (engine::Vector3{0, 0, 50}));
    EXPECT_EQ(selfie->objEdit2->transform().localPosition(), (engine::Vector3{0, 0, 0}));
}

TEST_F(SelfieTest, ANarrowScreenNeverDividesByZero) {
    // Set before open(), so that the scene is built for the narrow screen.
    e.application().screenWidth = 150;  // 150 / 200 and 150 / 100 in whole numbers: 0 and 1
    open(1);
    e.input().touchBegin(0, {10, 10});
    e.input().touchBegin(1, {20, 10});
    e.step();
    e.input().touchMove(0, {5, 12});
    e.input().touchMove(1, {30, 12});
    e.step();
    const engine::Vector3 scale = selfie->objEdit->transform().localScale();
    EXPECT_TRUE(std::isfinite(scale.x));
    // The gap between the fingers grows from 10 to 25, so by 15. The whole-number divisor 150 /
    // 200 would be 0 and is held at 1, so the full 15 is added to 100.
    EXPECT_FLOAT_EQ(scale.x, 100 + 15);  // divided by 1
}

TEST_F(SelfieTest, TheShutterHidesItsControlsForTheFrameAndLogsTheResult) {
    open(1);
    engine::GameObject& shootCam = *e.findObject("Canvas/ShootCam");
    e.findObjectOfType<selfieScreenshot>()->screenshootfcn();
    // The controls must be gone before the frame is drawn, as the picture is taken from it. One
    // step later they are back, and the step after that brings the gallery's answer into the log.
    EXPECT_FALSE(shootCam.activeSelf());
    e.step();
    EXPECT_TRUE(shootCam.activeSelf());
    e.step();
    EXPECT_TRUE(e.log().contains("image has been saved"));
    EXPECT_EQ(e.service<engine::Gallery>().items().size(), 1u);
}

TEST_F(SelfieTest, TheScreensWordsComeFromTheChosenLanguagesFile) {
    // The packaged language files; label path -> the words of ui 38 (title), 39, 40 (hint), 41, 44.
    e.application().dataPath = FAUNIX_SOURCE_DIR "/assets";
    // The paths and each language's words are matched by index, so both lists must keep the same
    // order.
    const char* paths[] = {"Canvas/Title", "Canvas/ShootCam/Choose", "Canvas/Hint", "Canvas/ShootCam/Shutter/Text",
                           "Canvas/ShootCam/Back/Text"};
    struct Case {
        const char* language;
        std::vector<std::string> words;
    } cases[] = {
        {"english", {"Selfie mode", "Choose an animal", "Move, turn and scale the animal", "Take a picture", "Back"}},
        {"german",
         {"Selfie-Modus", "Wähle ein Tier", "Bewege, drehe und skaliere das Tier", "Bild aufnehmen", "Zurück"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        e.prefs().setString("Language", c.language);
        // The scene is loaded again after the language is stored, and the ten frames after it give
        // the labels time to take their words.
        open(1);
        e.runFrames(10);
        for (std::size_t i = 0; i < std::size(paths); ++i) {
            engine::GameObject* object = e.findObject(paths[i]);
            ASSERT_TRUE(object) << paths[i];
            EXPECT_EQ(object->getComponent<engine::Text>()->text, c.words[i]) << paths[i];
        }
    }
}

}  // namespace
}  // namespace faunix
