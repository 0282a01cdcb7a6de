// Animator: transitions on triggers, bools, ints and exit times; state queries on layer 0.

#include "platform/world/Animator.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"

namespace engine {
namespace {

// idle -(trigger jump)-> jump -(exit time 1)-> idle; idle <-(bool open)-> open;
// any state -(int mood == 3)-> sulk.
AnimatorController testController() {
    AnimatorController c;
    c.addTrigger("jump").addBool("open").addInteger("mood").addFloat("speed", 1.5f);
    // Lengths are in seconds, so one 0.1 s frame moves jump by 0.2 and open by 0.05 in normalized
    // time; sulk takes the default, which the tests see as one second.
    c.addState("idle", 1.f).addState("jump", 0.5f, false).addState("open", 2.f).addState("sulk");
    c.addTransition("idle", "jump").whenTrigger("jump");
    c.addTransition("jump", "idle").afterExitTime(1.f);
    c.addTransition("idle", "open").whenTrue("open");
    c.addTransition("open", "idle").whenFalse("open");
    c.addAnyStateTransition("sulk").whenEquals("mood", 3);
    // This is the exact opposite of the condition that leads in, so the two cannot both hold, and
    // sulk neither bounces nor gets stuck when mood changes.
    c.addTransition("sulk", "idle").whenNotEqual("mood", 3);
    return c;
}

class AnimatorTest : public ::testing::Test {
protected:
    Engine e{EngineSettings{.frameTime = 0.1}};
    GameObject* model = nullptr;
    Animator* anim = nullptr;

    void SetUp() override {
        {
            Engine::BuildScope build(e);
            model = &e.activeScene().createObject("Model");
            anim = &model->addComponent<Animator>();
            anim->controller = testController();
        }
        e.step();
    }

    std::string state() const { return anim->currentState().name; }
};

TEST_F(AnimatorTest, TriggerFiresOnceAndIsUsedUpThenExitTimeReturns) {
    EXPECT_EQ(state(), "idle");
    anim->setTrigger("jump");
    EXPECT_EQ(state(), "idle");  // transitions are taken when the animator advances
    e.step();
    EXPECT_EQ(state(), "jump");
    // The frame that takes a transition does not also advance the new state. Its time starts at 0,
    // and the four frames below bring it to 0.4 s / 0.5 s = 0.8.
    EXPECT_FLOAT_EQ(anim->currentState().normalizedTime, 0.f);

    e.runFrames(4);
    EXPECT_EQ(state(), "jump");
    EXPECT_NEAR(anim->currentState().normalizedTime, 0.8f, 1e-4f);
    e.step();  // 0.5 s into a 0.5 s state: exit time 1 reached
    EXPECT_EQ(state(), "idle");
    e.runFrames(3);
    EXPECT_EQ(state(), "idle");  // the trigger was used up

    // A trigger set where no transition tests it waits until one does.
    anim->setBool("open", true);
    e.step();
    ASSERT_EQ(state(), "open");
    anim->setTrigger("jump");
    e.runFrames(2);
    EXPECT_EQ(state(), "open");
    anim->setBool("open", false);
    e.step();
    EXPECT_EQ(state(), "idle");
    // One transition is taken per frame: the step above went from open to idle, so the waiting
    // trigger can act in this one at the earliest.
    e.step();
    EXPECT_EQ(state(), "jump");

    // resetTrigger takes it back before it is used.
    e.runFrames(6);
    // Five frames bring jump from 0 to its exit time; the sixth is spare.
    ASSERT_EQ(state(), "idle");
    anim->setTrigger("jump");
    anim->resetTrigger("jump");
    e.step();
    EXPECT_EQ(state(), "idle");
}

TEST_F(AnimatorTest, BoolAndIntConditionsIncludingFromAnyState) {
    anim->setBool("open", true);
    EXPECT_TRUE(anim->getBool("open"));
    e.step();
    EXPECT_EQ(state(), "open");
    e.runFrames(3);
    EXPECT_EQ(state(), "open");                                      // no re-entry while the bool holds
    EXPECT_NEAR(anim->currentState().normalizedTime, 0.15f, 1e-4f);  // 2 s state, 0.3 s in

    anim->setInteger("mood", 3);
    e.step();
    EXPECT_EQ(state(), "sulk");
    e.runFrames(2);
    EXPECT_EQ(state(), "sulk");
    EXPECT_NEAR(anim->currentState().normalizedTime, 0.2f, 1e-4f);  // not restarted by the any-state transition
    anim->setInteger("mood", 0);
    e.step();
    EXPECT_EQ(state(), "idle");
    // sulk leads back to idle, not to open, so the way back takes two frames.
    e.step();
    EXPECT_EQ(state(), "open");  // "open" is still true
    EXPECT_EQ(anim->getInteger("mood"), 0);
    EXPECT_FLOAT_EQ(anim->getFloat("speed"), 1.5f);
}

TEST_F(AnimatorTest, StateInfoHashesAndNames) {
    // The full path is the layer name, a dot and the state name. isName accepts both that and the
    // short form, but the two hash differently, so a hash must be compared with the matching
    // field.
    const AnimatorStateInfo info = anim->getCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.fullPathHash, Animator::stringToHash("Base Layer.idle"));
    EXPECT_EQ(info.shortNameHash, Animator::stringToHash("idle"));
    EXPECT_NE(info.fullPathHash, info.shortNameHash);
    EXPECT_TRUE(info.isName("idle"));
    EXPECT_TRUE(info.isName("Base Layer.idle"));
    EXPECT_FALSE(info.isName("Base Layer.open"));
    EXPECT_EQ(Animator::stringToHash("Base Layer.makan_pisang"), Animator::stringToHash("Base Layer.makan_pisang"));
    EXPECT_NE(Animator::stringToHash("Base Layer.diam"), Animator::stringToHash("Base Layer.diam1"));

    // play switches state at once, with no frame in between; an unknown name logs a message and
    // leaves the state alone.
    anim->play("Base Layer.open");
    EXPECT_EQ(state(), "open");
    anim->play("nowhere");
    EXPECT_EQ(state(), "open");
    EXPECT_TRUE(e.log().containsPart("state 'nowhere' could not be found"));
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersWarnAndChangeNothing) {
    anim->setBool("missing", true);
    EXPECT_TRUE(e.log().containsPart("Parameter 'missing' does not exist."));
    anim->setInteger("open", 3);  // a bool
    EXPECT_FALSE(anim->getBool("open"));
    // One warning for each of the two bad calls; the exact count also means the set-up itself must
    // log none.
    EXPECT_EQ(e.log().count(LogLevel::Warning), 2u);
    e.step();
    EXPECT_EQ(state(), "idle");
}

TEST_F(AnimatorTest, SwitchingOffResetsUnlessKeptAndStopsAdvancing) {
    anim->setBool("open", true);
    e.step();
    ASSERT_EQ(state(), "open");
    model->setActive(false);
    e.runFrames(3);
    model->setActive(true);
    EXPECT_EQ(state(), "idle");
    EXPECT_FALSE(anim->getBool("open"));

    anim->keepStateOnDisable = true;
    anim->setBool("open", true);
    e.runFrames(2);
    // The first of the two frames enters open at 0 and the second moves it by 0.1 s / 2 s = 0.05.
    // A value above 0 is needed, or a restart of the state would go unnoticed.
    const float before = anim->currentState().normalizedTime;
    anim->setEnabled(false);
    e.runFrames(4);
    anim->setEnabled(true);
    EXPECT_EQ(state(), "open");
    EXPECT_FLOAT_EQ(anim->currentState().normalizedTime, before);
}

TEST(AnimatorNoController, QueriesOnAnEmptyAnimatorAreHarmless) {
    Engine e;
    Animator* anim = nullptr;
    {
        Engine::BuildScope build(e);
        anim = &e.activeScene().createObject("Empty").addComponent<Animator>();
    }
    e.runFrames(2);
    // Without a controller there is no state to report, so the info comes back with an empty name.
    EXPECT_EQ(anim->currentState().name, "");
    EXPECT_FALSE(anim->currentState().isName("idle"));
}

}  // namespace
}  // namespace engine
