// The registries, the frog's catch and its mosquitoes, the monkey's banana and the chaser.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/FeedingFixture.h"
#include "games/feeding/BananaController.h"
#include "games/feeding/EnemyAI.h"
#include "games/feeding/MainData.h"
#include "games/feeding/MosquitosControl.h"
#include "games/feeding/frogAction.h"
#include "platform/world/Renderer.h"

namespace faunix::testing {
namespace {

using engine::GameObject;
using engine::Vector3;

class FeedingPropsTest : public FeedingFixture {};

TEST_F(FeedingPropsTest, ARegistryClearsItsOwnTableAndChecksItsSlots) {
    // Both tables are filled before any registry exists, so the false entries after the step can
    // only come from the start of the MainData object. The second table has no registry in this
    // scene and keeps its values.
    MainData::foodActive.edit().fill(true);
    MainDataModuleJapan::foodActive.edit().fill(true);
    MainData& main = mainRegistry({{0, 0, 0}});
    e.step();
    for (bool shown : MainData::foodActive.get()) EXPECT_FALSE(shown);
    for (bool shown : MainDataModuleJapan::foodActive.get()) EXPECT_TRUE(shown);  // its own table

    for (int slot : {-1, 9, 1000}) {
        SCOPED_TRACE(slot);
        EXPECT_THROW(MainData::flag(slot), engine::IndexOutOfRange);
        EXPECT_THROW(main.foodObject(slot), engine::IndexOutOfRange);
    }
    // The registry was given one place, so its list holds slot 0 alone. Slot 1 is a valid flag but
    // has no entry in the list.
    EXPECT_NO_THROW(main.foodObject(0));
    EXPECT_THROW(main.foodObject(1), engine::IndexOutOfRange);  // a slot without its food object
}

// The frog's body with its trigger volume (radius 2 at the origin) and six mosquitoes, the last of
// which flies through the volume while the others wait inside or outside it.
class FrogCatchTest : public FeedingFixture {
protected:
    // frogAction and MosquitosControl get the same mosquitoes in the same order: the first hides
    // them catch by catch, the second shows them again. The last one made is the flier, so with
    // six it has index 5 and the ones that can be caught are 0 to 4.
    void build(std::size_t mosquitoCount, Vector3 waitingAt) {
        engine::Engine::BuildScope scope(e);
        GameObject& frog = e.activeScene().createObject("Frog");
        volume = &frog.addComponent<engine::SphereCollider>();
        volume->isTrigger = true;
        volume->radius = 2;
        anim = &frog.addComponent<engine::Animator>();
        anim->controller = testController();
        action = &frog.addComponent<frogAction>();
        action->anim = *anim;
        GameObject& swarm = e.activeScene().createObject("Swarm");
        control = &swarm.addComponent<MosquitosControl>();
        for (std::size_t i = 0; i < mosquitoCount; ++i) {
            GameObject& m = swarm.createChild("Mosquito" + std::to_string(i));
            m.setTag("mosquito");
            m.addComponent<engine::SphereCollider>().radius = 0.2f;
            // Contact starts at 2 + 0.2 = 2.2 from the origin. The flier at x 10 and a waiting
            // place at x 20 are outside, a waiting place at x 0.5 is inside.
            m.transform().setPosition(i + 1 == mosquitoCount ? Vector3{10, 0, 0} : waitingAt);
            mosquitoes.push_back(&m);
            action->mosquito.emplace_back(m);
            control->_MosquitosObj.emplace_back(m);
        }
        flier = mosquitoes.back();
    }
    // The flier goes in and out once; fixed steps run at 50 a second, frames at 60.
    void flyThrough(GameObject& who) {
        // Three frames last 50 ms and hold at least two fixed steps of 20 ms, so the volume
        // notices both the entry and the exit. A single frame of about 17 ms could pass without a
        // fixed step, and the flight would go unseen.
        who.transform().setPosition({0, 0, 0});
        e.runFrames(3);
        who.transform().setPosition({10, 0, 0});
        e.runFrames(3);
    }
    int count() const { return MainData::frogAnimCount.get(); }

    engine::SphereCollider* volume = nullptr;
    engine::Animator* anim = nullptr;
    frogAction* action = nullptr;
    MosquitosControl* control = nullptr;
    std::vector<GameObject*> mosquitoes;
    GameObject* flier = nullptr;
};

TEST_F(FrogCatchTest, FiveCatchesAndNoMore) {
    build(6, {20, 0, 0});
    e.step();
    // The sixth flight goes one past the limit. After the third, for example, the count and the
    // animator's integer are 3, mosquitoes 0 to 2 are hidden and 3 and 4 still show; flights five
    // and six both give 5.
    for (int catches = 1; catches <= 6; ++catches) {
        SCOPED_TRACE(catches);
        flyThrough(*flier);
        const int expected = std::min(catches, 5);
        EXPECT_EQ(count(), expected);
        EXPECT_EQ(anim->getInteger("mosquito"), expected);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(mosquitoes[static_cast<std::size_t>(i)]->activeSelf(), i >= expected);
    }
    EXPECT_TRUE(flier->activeSelf());

    // Shown again, the swarm is whole and the count starts over.
    control->gameObject().setActive(false);
    // No step is run before the checks, so the reset has to happen during the activation itself.
    control->gameObject().setActive(true);
    EXPECT_EQ(count(), 0);
    for (GameObject* m : mosquitoes) EXPECT_TRUE(m->activeSelf());
}

TEST_F(FrogCatchTest, OtherTagsAndSwitchOffsAreNoCatch) {
    build(6, {0.5f, 0, 0});  // the first five wait inside the volume
    e.step();

    // Another tag leaving the volume.
    flier->setTag("Untagged");
    flyThrough(*flier);
    EXPECT_EQ(count(), 0);
    flier->setTag("mosquito");

    // The catch hides mosquito 0, which is inside the volume: one catch, no chain.
    flyThrough(*flier);
    // If hiding mosquito 0 counted as its leaving, that would catch mosquito 1, which would vanish
    // in turn, and one flight would run the count up to 5.
    EXPECT_EQ(count(), 1);
    EXPECT_FALSE(mosquitoes[0]->activeSelf());

    // A mosquito inside switched off, deactivated or destroyed; the frog's own volume switched off.
    mosquitoes[1]->getComponent<engine::SphereCollider>()->setEnabled(false);
    e.runFrames(2);
    mosquitoes[2]->setActive(false);
    e.runFrames(2);
    mosquitoes[3]->destroy();
    e.runFrames(2);
    EXPECT_EQ(count(), 1);
    // By now mosquito 4 is the only one still inside with a working collider, so a wrongly
    // reported exit would have to come from it, here or when the volume is switched on again.
    volume->setEnabled(false);
    e.runFrames(2);
    volume->setEnabled(true);
    e.runFrames(2);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(errors(), "");
}

TEST_F(FrogCatchTest, TooFewMosquitoesFailTheCatchLogged) {
    build(3, {20, 0, 0});
    action->mosquito.pop_back();  // two in the list; the flier is not among them
    e.step();
    // The first two flights hide mosquitoes 0 and 1. The third and fourth both ask for index 2 in
    // a list of two and fail; the count stays at 2 because a failed catch does not raise it.
    for (int i = 0; i < 4; ++i) flyThrough(*flier);
    EXPECT_EQ(count(), 2);
    EXPECT_NE(errors().find("frogAction: no mosquito 2 (2 set)"), std::string::npos) << errors();
}

TEST_F(FeedingPropsTest, TheMonkeyShowsItsBananaOncePerEatingState) {
    GameObject* peel = nullptr;
    engine::Renderer* hand = nullptr;
    engine::Renderer* fur = nullptr;
    BananaController* bananas = nullptr;
    engine::Animator* anim = nullptr;
    {
        engine::Engine::BuildScope scope(e);
        GameObject& body = e.activeScene().createObject("Body");
        anim = &body.addComponent<engine::Animator>();
        engine::AnimatorController c;
        c.addState("idle").addState("diam_ambil_pisang").addState("makan_pisang");
        anim->controller = c;
        fur = &body.addComponent<engine::SkinnedMeshRenderer>();
        GameObject& handBanana = body.createChild("HandBanana");
        // The tag sets this renderer apart from the fur, which stays on while the banana is
        // switched.
        handBanana.setTag("banana");
        hand = &handBanana.addComponent<engine::MeshRenderer>();
        handBanana.setActive(false);  // inactive ones are switched too
        peel = &e.activeScene().createObject("Peel");
        engine::AnimatorController peeling;
        peeling.addState("still").addState("peel");
        peeling.defaultState = "peel";
        peel->addComponent<engine::Animator>().controller = peeling;
        peel->setActive(false);
        bananas = &body.addComponent<BananaController>();
        bananas->banana = *peel;
    }
    e.step();
    EXPECT_FALSE(hand->enabled());
    EXPECT_TRUE(fur->enabled());
    bananas->activebanana();
    EXPECT_TRUE(hand->enabled());
    bananas->disablebanana();
    EXPECT_FALSE(hand->enabled());

    anim->play("makan_pisang");
    e.step();
    EXPECT_TRUE(bananas->bananaActive);
    EXPECT_FALSE(peel->activeSelf());  // shown, started and hidden in the same step
    EXPECT_TRUE(peel->getComponent<engine::Animator>()->currentState().isName("peel"));
    // "still" serves as a marker: were the peel started again in the next step, its animator would
    // be back in "peel".
    peel->getComponent<engine::Animator>()->play("still");
    e.step();  // still eating: not again
    EXPECT_TRUE(peel->getComponent<engine::Animator>()->currentState().isName("still"));

    // The peel is already hidden, so it is shown by hand first; otherwise the check below would
    // pass without the controller doing anything.
    peel->setActive(true);
    anim->play("diam_ambil_pisang");
    e.step();
    EXPECT_FALSE(bananas->bananaActive);
    EXPECT_FALSE(peel->activeSelf());
    EXPECT_EQ(errors(), "");
}

// The chaser heads along +z; the probes' geometry decides what it sees.
class ChaserTest : public FeedingFixture {
protected:
    // Range, speed and rotation speed get values that the first step replaces with 80, 10 and 15.
    // The default goal lies straight ahead on the z axis, so heading for it needs no turn and a
    // change of yaw comes from the probes.
    EnemyAI& chaser(Vector3 goal = {0, 0, 1000}) {
        engine::Engine::BuildScope scope(e);
        GameObject& target = e.activeScene().createObject("Goal");
        target.transform().setPosition(goal);
        GameObject& self = e.activeScene().createObject("Chaser");
        auto& ai = self.addComponent<EnemyAI>();
        ai.target = target;
        ai.range = 5;
        ai.speed = 1;
        ai.rotationSpeed = 1;
        return ai;
    }
    GameObject& wall(const std::string& name, Vector3 at, const std::string& tag, Vector3 size = {2, 2, 2}) {
        GameObject& w = block(name, at, tag);
        // The size is centred on the place: a default wall at x 7, z 30 spans x 6 to 8 and z 29 to
        // 31.
        w.getComponent<engine::BoxCollider>()->size = size;
        return w;
    }
};

TEST_F(ChaserTest, StartsWithItsOwnTuningAndAlwaysMovesForward) {
    EnemyAI& ai = chaser();
    e.step();
    EXPECT_EQ(ai.range, 80);
    EXPECT_FLOAT_EQ(ai.speed, 10.f);
    EXPECT_FLOAT_EQ(ai.rotationSpeed, 15.f);
    const float z = ai.transform().position().z;
    e.runFrames(6);
    EXPECT_NEAR(ai.transform().position().z - z, 10.f * 6 / 60, 1e-3);
}

TEST_F(ChaserTest, ForwardAndSideProbes) {
    struct Case {
        const char* what;
        std::vector<std::pair<Vector3, const char*>> walls;  // centre, tag
        bool turnsAway;
    };
    const std::vector<Case> cases{
        {"an obstacle ahead on the right", {{{7, 0, 30}, "Obstacles"}}, true},
        {"an obstacle ahead on the left", {{{-7, 0, 30}, "Obstacles"}}, true},
        {"anything on the right hides the left", {{{7, 0, 30}, "Untagged"}, {{-7, 0, 30}, "Obstacles"}}, false},
        {"nothing ahead", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnemyAI& ai = chaser();
        for (std::size_t i = 0; i < c.walls.size(); ++i)
            wall("Wall" + std::to_string(i), c.walls[i].first, c.walls[i].second);
        e.step();
        EXPECT_EQ(ai.isThereAnyThing, c.turnsAway);
        EXPECT_EQ(ai.transform().eulerAngles().y > 0.1f, c.turnsAway);
        // Each case builds its own chaser, so the walls of the last one must be gone or the probes
        // would still hit them.
        for (GameObject* root : e.roots()) root->destroy();
        e.step();
    }

    // An obstacle beside it (right of the point 4 units behind) lowers the flag again.
    EnemyAI& ai = chaser();
    wall("Ahead", {7, 0, 30}, "Obstacles");
    e.step();
    ASSERT_TRUE(ai.isThereAnyThing);
    GameObject& ahead = *e.findObject("Ahead");
    // With the wall left ahead, the forward probe would keep finding an obstacle, and the effect
    // of the side probe could not be told apart.
    ahead.destroy();
    // This box spans z -4.4 to -3.4. It therefore covers the point 4 units behind the chaser both
    // at the start, at z -4, and after a frame's move of 10/60, at about z -3.83.
    wall("Beside", {6, 0, -3.9f}, "Obstacles", {2, 2, 1});
    e.step();
    EXPECT_FALSE(ai.isThereAnyThing);
}

}  // namespace
}  // namespace faunix::testing
