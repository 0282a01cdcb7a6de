// Hollow mode's sets (wrap-around, the views' scale reset, the step's warnings, the stored deck,
// a set short of views) and the two small scene helpers: a hint that hides itself and a panel that
// hides what it covers.

#include "tracking/hollowMode.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/io/Prefs.h"
#include "platform/ui/Button.h"
#include "tracking/aktifObject.h"
#include "tracking/onenabledependency.h"

namespace faunix::testing {
namespace {

using engine::GameObject;
using engine::Vector3;

// Runs hollowMode on a bare engine with no catalogue. The holders are raw pointers in order of
// building, so with four views a set, holder h belongs to set h / 4: holder 6 is view 2 of set 1.
class HollowModeTest : public ::testing::Test {
protected:
    // `sets` sets of `views` views; each view's second child is its holder.
    hollowMode& build(int sets, int views = 4) {
        engine::Engine::BuildScope scope(e);
        auto& mode = e.activeScene().createObject("Hollow").addComponent<hollowMode>();
        GameObject& all = e.activeScene().createObject("Sets");
        for (int s = 0; s < sets; ++s) {
            GameObject& set = all.createChild("Set" + std::to_string(s));
            for (int v = 0; v < views; ++v) {
                GameObject& view = set.createChild("View" + std::to_string(v));
                view.createChild("Plate");
                holders.push_back(&view.createChild("Holder"));
            }
            set.setActive(s == 0);
        }
        all.setActive(false);
        mode.objEdit3 = all;
        return mode;
    }
    // The margin of 1e-9 keeps rounding in the summed frame times from costing one step too many.
    void runFor(double seconds) {
        const double end = e.time().time + seconds;
        while (e.time().time < end - 1e-9) e.step();
    }
    std::vector<std::string> lines(engine::LogLevel level) {
        std::vector<std::string> out;
        for (const auto& line : e.log().lines())
            if (line.level == level) out.push_back(line.text);
        return out;
    }

    engine::Engine e;
    std::vector<GameObject*> holders;
};

TEST_F(HollowModeTest, FiveSetsWrapBothWaysAndEveryChangeResetsTheShownViews) {
    hollowMode& mode = build(5);
    e.step();
    EXPECT_FALSE(mode.objEdit3->activeSelf());  // hidden until the start wait
    runFor(0.3);
    EXPECT_TRUE(mode.objEdit3->activeSelf());

    struct Step {
        int type;
        int shown;
    };
    // Previous from 0 to the last, next from the last to 0, then plain steps; an unknown type
    // stays and still resets.
    const Step steps[] = {{1, 4}, {0, 0}, {0, 1}, {0, 2}, {1, 1}, {7, 1}};
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.type) + " to " + std::to_string(s.shown));
        // Every holder is put out of scale before each change, so the 1s found below are this
        // change's work. After the first step set 4 is shown: holders 16 to 19 are back at 1,
        // while 0 to 15 keep 1.7.
        for (GameObject* h : holders) h->transform().setLocalScale({1.7f, 1.7f, 1.7f});
        mode.changeAnimal(s.type);
        EXPECT_EQ(mode.posAnimal, s.shown);
        for (std::size_t i = 0; i < mode.objEdit3->childCount(); ++i)
            EXPECT_EQ(mode.objEdit3->child(i).activeSelf(), static_cast<int>(i) == s.shown) << i;
        for (std::size_t h = 0; h < holders.size(); ++h)
            EXPECT_EQ(holders[h]->transform().localScale(),
                      (h / 4 == static_cast<std::size_t>(s.shown) ? Vector3{1, 1, 1} : Vector3{1.7f, 1.7f, 1.7f}))
                << h;
    }
}

TEST_F(HollowModeTest, AStepWarnsTheDeckAndThePositionBeforeIt) {
    struct Case {
        std::optional<int> stored;
        int typeLib;
    };
    // The case without a stored deck has to run first: the prefs outlive the round, and a 3
    // already stored would take the place of the default 1.
    for (const Case k : {Case{std::nullopt, 1}, Case{3, 3}}) {
        SCOPED_TRACE(k.typeLib);
        if (k.stored) e.prefs().setInt("typeLib", *k.stored);
        hollowMode& mode = build(3);
        // Before the wait is over the field still has its initial 2; the stored deck, or 1 where
        // none is stored, arrives during the 0.3 s run.
        EXPECT_EQ(mode.typeLib, 2);
        runFor(0.3);
        EXPECT_EQ(mode.typeLib, k.typeLib);
        e.log().clear();
        // Going from 0 to 1 warns position 0, going back from 1 to 0 warns position 1: the text
        // carries the position being left, after a line with the deck.
        mode.changeAnimal(0);
        mode.changeAnimal(1);
        mode.changeAnimal(1);  // the wrap to the last set is no step: no warnings
        const std::string deck = "TYPE: " + std::to_string(k.typeLib);
        EXPECT_EQ(lines(engine::LogLevel::Warning),
                  (std::vector<std::string>{deck, "posanimal: 0", deck, "posanimal: 1"}));
        EXPECT_EQ(mode.posAnimal, 2);
        mode.nextGenerator(5);
        EXPECT_EQ(mode.posAnimal, 2);
        mode.gameObject().destroy();
        // The sets are a root object of their own and would outlive the mode; the holders point
        // into them, so that list is emptied before the step.
        mode.objEdit3->destroy();
        holders.clear();
        e.step();
    }
}

TEST_F(HollowModeTest, ASetShortOfViewsFailsTheChangeLoggedAndTheSceneGoesOn) {
    hollowMode& mode = build(2, 3);
    engine::Button* next = nullptr;
    {
        engine::Engine::BuildScope scope(e);
        next = &e.activeScene().createObject("Next").addComponent<engine::Button>();
        // The change runs through a button press, so its failure goes to the engine's log instead
        // of reaching the test.
        next->addCall(mode, "changeAnimal", 0);
    }
    runFor(0.3);
    e.log().clear();
    next->press();
    const std::vector<std::string> errors = lines(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("the set 'Sets/Set1' has no holder in view 3"), std::string::npos) << errors[0];
    // The new set is already switched on when the missing view is met, and the position has moved
    // too: the next press wraps from 1 to 0.
    EXPECT_TRUE(mode.objEdit3->child(1).activeSelf());
    next->press();  // still answers: back to set 0
    EXPECT_EQ(mode.posAnimal, 0);
}

TEST_F(HollowModeTest, AHintHidesTwoSecondsAfterEachShowingAndAPanelHidesOnlyWhatIsSet) {
    GameObject* hint = nullptr;
    GameObject* panel = nullptr;
    GameObject* covered = nullptr;
    GameObject* beside = nullptr;
    {
        engine::Engine::BuildScope scope(e);
        hint = &e.activeScene().createObject("Hint");
        hint->addComponent<aktifObject>();
        covered = &e.activeScene().createObject("Covered");
        beside = &e.activeScene().createObject("Beside");
        panel = &e.activeScene().createObject("Panel");
        // The second entry is an empty reference and must be passed over without an error.
        panel->addComponent<onenabledependency>().obj = {engine::Ref<GameObject>(*covered), {}};
        panel->setActive(false);
    }
    e.step();
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        hint->setActive(true);
        runFor(1.9);
        EXPECT_TRUE(hint->activeSelf());
        runFor(0.2);
        EXPECT_FALSE(hint->activeSelf());
    }
    // Switched off and on while shown: 2 s from the newest showing.
    hint->setActive(true);
    // Re-enabling starts the wait anew: 1.0 s later the hint is 2.5 s past its first showing yet
    // still up, and 2.1 s after the re-enabling it is gone.
    runFor(1.5);
    hint->getComponent<aktifObject>()->setEnabled(false);
    hint->getComponent<aktifObject>()->setEnabled(true);
    runFor(1.0);
    EXPECT_TRUE(hint->activeSelf());
    runFor(1.1);
    EXPECT_FALSE(hint->activeSelf());

    for (int showing = 0; showing < 2; ++showing) {
        covered->setActive(true);
        // No step follows: the panel hides the covered object at the moment it is switched on, on
        // the second showing as on the first.
        panel->setActive(true);
        EXPECT_FALSE(covered->activeSelf());
        EXPECT_TRUE(beside->activeSelf());
        panel->setActive(false);
    }
    EXPECT_TRUE(lines(engine::LogLevel::Error).empty());
}

}  // namespace
}  // namespace faunix::testing
