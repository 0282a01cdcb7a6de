// Component lifecycle and the frame: awake/onEnable/start/onDisable/onDestroy, activation in the
// hierarchy, build scopes, the order of one frame, and hooks that fail.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Actions.h"
#include "platform/core/Engine.h"
#include "platform/core/Routine.h"

namespace engine {
namespace {

using Journal = std::vector<std::string>;

// Writes "label.hook" for every hook into a journal.
class Probe : public Component {
    ENGINE_COMPONENT(Probe)
public:
    // Optional: without a journal the probe only counts. A journal that is set must outlive the
    // component, since onDestroy still writes to it.
    Journal* journal = nullptr;
    std::string label = "p";
    // Reading a hook that has not run adds an entry of 0, so tests can compare with 0 directly.
    std::map<std::string, int> counts;

    void note(const std::string& hook) {
        // Counted before the journal is checked, so hooks that run before a test sets the journal
        // still show up in the counts.
        ++counts[hook];
        if (journal) journal->push_back(label + "." + hook);
    }
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }
};
ENGINE_NO_ACTIONS(Probe)

Journal only(const Journal& all, const std::string& prefix) {
    // Compares only the start of an entry and keeps the order. Labels in one test must not begin
    // with one another: "A" would also pick up "Ab.awake".
    Journal picked;
    std::copy_if(all.begin(), all.end(), std::back_inserter(picked),
                 [&](const std::string& s) { return s.starts_with(prefix); });
    return picked;
}

TEST(LifecycleTest, BuildScopeDefersAwakeAndStartWaitsForTheNextStep) {
    Journal j;  // outlives the engine, whose teardown still runs hooks
    Engine e;
    Ref<GameObject> wiredTarget;
    struct Wired : Probe {
        Ref<GameObject> target;
        bool sawTarget = false;
        void awake() override {
            // Read before the base class notes the hook; it records whether the reference was
            // already set when awake ran.
            sawTarget = static_cast<bool>(target);
            Probe::awake();
        }
    };
    Wired* w;
    {
        // While this scope is open, added components do not wake, which leaves time to set their
        // journals, labels and references.
        Engine::BuildScope outer(e);
        GameObject& a = e.activeScene().createObject("A");
        auto& p = a.addComponent<Probe>();
        p.journal = &j;
        p.label = "a";
        {
            Engine::BuildScope inner(e);  // nested scopes wait for the outermost
            GameObject& b = a.createChild("B");
            // Kept as a plain pointer for the checks after the scopes; the engine owns the
            // component.
            w = &b.addComponent<Wired>();
            w->journal = &j;
            w->label = "b";
        }
        // The inner scope has closed by now, yet no hook may have run.
        EXPECT_TRUE(j.empty());
        w->target = e.activeScene().createObject("Target");  // wired after addComponent
    }
    // Parents first, in tree order; awake sees references wired later in the build.
    EXPECT_EQ(j, (Journal{"a.awake", "a.onEnable", "b.awake", "b.onEnable"}));
    EXPECT_TRUE(w->sawTarget);
    j.clear();
    e.step();
    // All pending starts run before the first update, so b has started by the time a updates.
    EXPECT_EQ(j, (Journal{"a.start", "b.start", "a.update", "b.update"}));
    j.clear();
    e.step();
    EXPECT_EQ(j, (Journal{"a.update", "b.update"}));
}

// Moves its object in awake, as singletons do: kept across scenes, or put under another object.
class Mover : public Probe {
public:
    // Must be set before the build scope closes, as awake reads it. When null, the object goes to
    // the persistent scene instead.
    GameObject* newParent = nullptr;
    void awake() override {
        // Noted before the move, so the journal has the awake even if the move itself triggers
        // further hooks.
        Probe::awake();
        if (newParent)
            gameObject().setParent(newParent);
        else
            gameObject().dontDestroyOnLoad();
    }
};

TEST(LifecycleTest, ObjectsMovedAroundInAwakeDoNotHideTheOthersFromTheBuild) {
    Journal j;
    Engine e;
    {
        Engine::BuildScope build(e);
        Scene& scene = e.activeScene();
        GameObject& holder = scene.createObject("Holder");
        // The order matters: each object that moves away in awake is followed by one that stays. A
        // walk by index over the live list would step over A once Keeper has left it.
        for (const char* name : {"Keeper", "A", "Moved", "B"}) {
            GameObject& o = scene.createObject(name);
            Probe* p;
            if (std::string(name) == "Keeper") {
                p = &o.addComponent<Mover>();
            } else if (std::string(name) == "Moved") {
                // Held by its own type first, because newParent is not a member of Probe.
                auto& m = o.addComponent<Mover>();
                m.newParent = &holder;
                p = &m;
            } else {
                p = &o.addComponent<Probe>();
            }
            p->journal = &j;
            p->label = name;
        }
        // A child leaving its parent in awake must not hide its next sibling either.
        GameObject& group = scene.createObject("Group");
        // Created before Staying, so it leaves the group while a sibling is still waiting for its
        // awake.
        Mover& leaving = group.createChild("Leaving").addComponent<Mover>();
        leaving.newParent = &holder;
        leaving.journal = &j;
        leaving.label = "Leaving";
        Probe& staying = group.createChild("Staying").addComponent<Probe>();
        staying.journal = &j;
        staying.label = "Staying";
    }
    // The full lists also rule out a second awake for an object met again in its new place.
    EXPECT_EQ(only(j, "Leaving"), (Journal{"Leaving.awake", "Leaving.onEnable"}));
    EXPECT_EQ(only(j, "Staying"), (Journal{"Staying.awake", "Staying.onEnable"}));
    EXPECT_EQ(only(j, "Keeper"), (Journal{"Keeper.awake", "Keeper.onEnable"}));
    EXPECT_EQ(only(j, "A"), (Journal{"A.awake", "A.onEnable"}));
    EXPECT_EQ(only(j, "Moved"), (Journal{"Moved.awake", "Moved.onEnable"}));
    EXPECT_EQ(only(j, "B"), (Journal{"B.awake", "B.onEnable"}));
    // The persistent scene's objects are still found through the engine.
    EXPECT_EQ(&e.findObject("Keeper")->scene(), &e.persistentScene());
    // The new parent is part of the path, which shows that the move took effect.
    EXPECT_NE(e.findObject("Holder/Moved"), nullptr);
}

TEST(LifecycleTest, ObjectsCreatedInactiveAwakeOnFirstActivation) {
    Journal j;  // outlives the engine, whose teardown still runs hooks
    Engine e;
    GameObject* o;
    Probe* p;
    {
        Engine::BuildScope build(e);
        o = &e.activeScene().createObject("Later");
        p = &o->addComponent<Probe>();
        p->journal = &j;
        // Switched off before the scope closes, so the deferred awake finds an inactive object and
        // is held back.
        o->setActive(false);
    }
    e.runFrames(3);
    EXPECT_TRUE(j.empty());
    EXPECT_FALSE(p->isActiveAndEnabled());

    o->setActive(true);
    // Outside a build scope, activation runs awake and onEnable inside setActive, before any
    // frame.
    EXPECT_EQ(j, (Journal{"p.awake", "p.onEnable"}));
    e.step();
    e.step();
    // The first of the two frames runs start and update, the second only update.
    EXPECT_EQ(j, (Journal{"p.awake", "p.onEnable", "p.start", "p.update", "p.update"}));

    // Deactivating and reactivating: no second awake or start.
    o->setActive(false);
    o->setActive(true);
    e.step();
    EXPECT_EQ(p->counts["awake"], 1);
    EXPECT_EQ(p->counts["start"], 1);
    // Once for the first activation and once for the second; awake and start stay at one.
    EXPECT_EQ(p->counts["onEnable"], 2);
    EXPECT_EQ(p->counts["onDisable"], 1);
}

TEST(LifecycleTest, ActivationCascadesThroughTheHierarchy) {
    Engine e;
    GameObject& root = e.activeScene().createObject("Root");
    GameObject& mid = root.createChild("Mid");
    GameObject& leaf = mid.createChild("Leaf");
    GameObject& off = mid.createChild("Off");
    // No build scope is open, so awake and onEnable run inside addComponent.
    Probe& leafProbe = leaf.addComponent<Probe>();
    // Switched off before it gets its component, so that component stays without an awake for the
    // whole test.
    off.setActive(false);
    Probe& offProbe = off.addComponent<Probe>();
    EXPECT_EQ(leafProbe.counts["onEnable"], 1);
    EXPECT_EQ(offProbe.counts["awake"], 0);

    root.setActive(false);
    EXPECT_FALSE(root.activeSelf());
    // activeSelf is the object's own flag and ignores the parents; activeInHierarchy also needs
    // every ancestor to be active.
    EXPECT_TRUE(mid.activeSelf());
    EXPECT_FALSE(mid.activeInHierarchy());
    EXPECT_FALSE(leaf.activeInHierarchy());
    EXPECT_EQ(leafProbe.counts["onDisable"], 1);

    mid.setActive(false);  // under an inactive parent: no hooks
    root.setActive(true);
    // Root is back on, but mid was switched off by its own flag in the meantime, so leaf stays off
    // and gets no onEnable.
    EXPECT_FALSE(leaf.activeInHierarchy());
    EXPECT_EQ(leafProbe.counts["onEnable"], 1);
    mid.setActive(true);
    EXPECT_TRUE(leaf.activeInHierarchy());
    EXPECT_FALSE(off.activeInHierarchy());  // its own flag still holds it off
    EXPECT_EQ(leafProbe.counts["onEnable"], 2);
    EXPECT_EQ(offProbe.counts["awake"], 0);
    mid.setActive(true);  // no change, no hooks
    EXPECT_EQ(leafProbe.counts["onEnable"], 2);

    // Moving an object under an inactive parent deactivates it.
    leaf.setParent(&off);
    EXPECT_FALSE(leaf.activeInHierarchy());
    // The first onDisable came from switching root off, this second one from the new parent.
    EXPECT_EQ(leafProbe.counts["onDisable"], 2);
    leaf.setParent(&root);
    EXPECT_TRUE(leaf.activeInHierarchy());
    // Third onEnable: when added, when mid came back on, and now on moving under the active root.
    EXPECT_EQ(leafProbe.counts["onEnable"], 3);
}

TEST(LifecycleTest, ComponentEnableAndDisable) {
    Engine e;
    GameObject& o = e.activeScene().createObject("O");
    Probe& p = o.addComponent<Probe>();
    Probe& q = o.addComponent<Probe>();
    q.setEnabled(false);
    EXPECT_EQ(p.counts["awake"], 1);
    EXPECT_EQ(q.counts["awake"], 1);  // awake ran when it was added, before the disable
    EXPECT_EQ(q.counts["onDisable"], 1);
    // Added disabled inside a build: it still wakes, but is not enabled.
    Probe* added;
    {
        Engine::BuildScope build(e);
        added = &o.addComponent<Probe>();
        // Set before the scope closes, so the component is already disabled when its deferred
        // awake runs.
        added->setEnabled(false);
    }
    EXPECT_EQ(added->counts["awake"], 1);
    EXPECT_EQ(added->counts["onEnable"], 0);
    e.runFrames(2);
    // Start is held back until the component is enabled; two frames alone do not trigger it.
    EXPECT_EQ(added->counts["start"], 0);
    EXPECT_EQ(added->counts["update"], 0);
    EXPECT_FALSE(added->isActiveAndEnabled());

    added->setEnabled(true);
    // setEnabled runs onEnable at once, while start waits for the next frame and comes with the
    // first update.
    EXPECT_EQ(added->counts["onEnable"], 1);
    EXPECT_TRUE(added->isActiveAndEnabled());
    e.step();
    EXPECT_EQ(added->counts["start"], 1);
    EXPECT_EQ(added->counts["update"], 1);

    p.setEnabled(false);
    e.step();
    EXPECT_EQ(p.counts["onDisable"], 1);
    // Two frames from runFrames and one single step make three; the step just above no longer
    // counts.
    EXPECT_EQ(p.counts["update"], 3);  // not in the frame after it was disabled
    EXPECT_FALSE(p.isActiveAndEnabled());

    // A disabled component is not switched on by its object's activation.
    o.setActive(false);
    o.setActive(true);
    EXPECT_EQ(p.counts["onEnable"], 1);
    // The first came from setEnabled, the second from reactivating the object. p stays at 1
    // because its own flag is off.
    EXPECT_EQ(added->counts["onEnable"], 2);
}

TEST(LifecycleTest, StartRunsOnceBeforeTheFirstUpdateEvenWhenDeactivatedFirst) {
    Engine e;
    GameObject* o;
    Probe* p;
    {
        Engine::BuildScope build(e);
        o = &e.activeScene().createObject("O");
        p = &o->addComponent<Probe>();
    }
    // Awake and onEnable already ran when the scope closed, so start is pending at this point. It
    // must be neither run while the object is off nor dropped.
    o->setActive(false);  // switched off before its first frame
    e.runFrames(2);
    EXPECT_EQ(p->counts["start"], 0);
    o->setActive(true);
    e.runFrames(3);
    EXPECT_EQ(p->counts["start"], 1);
    // Start shares the first active frame with an update, so three frames give three updates.
    EXPECT_EQ(p->counts["update"], 3);
}

// Adds a Probe to its object during its first update.
class Adder : public Component {
    ENGINE_COMPONENT(Adder)
public:
    Journal* journal = nullptr;
    void update() override {
        // The pointer also serves as the guard that keeps later frames from adding more probes.
        if (added) return;
        // Awake and onEnable run inside this call, before the journal below is set. They therefore
        // show only in the counts, not in the journal.
        added = &gameObject().addComponent<Probe>();
        added->journal = journal;
        added->label = "new";
    }
    Probe* added = nullptr;
};
ENGINE_NO_ACTIONS(Adder)

TEST(LifecycleTest, ComponentsAddedDuringUpdateWakeAtOnceAndStartNextFrame) {
    Journal j;
    Engine e;
    Adder* adder;
    {
        Engine::BuildScope build(e);
        adder = &e.activeScene().createObject("O").addComponent<Adder>();
        adder->journal = &j;
    }
    e.step();
    // Stops the test here, as the lines below would dereference a null pointer.
    ASSERT_NE(adder->added, nullptr);
    EXPECT_EQ(adder->added->counts["awake"], 1);
    EXPECT_EQ(adder->added->counts["onEnable"], 1);
    EXPECT_TRUE(j.empty());  // no start or update in the frame it was added
    e.step();
    // The late start comes in the next frame, ahead of the first update.
    EXPECT_EQ(j, (Journal{"new.start", "new.update"}));
}

TEST(LifecycleTest, DestroyRunsOnDisableThenOnDestroyAtTheEndOfTheFrame) {
    Journal j;  // outlives the engine, whose teardown still runs hooks
    Engine e;
    GameObject& parent = e.activeScene().createObject("P");
    GameObject& child = parent.createChild("C");
    GameObject& sleeping = parent.createChild("Sleeping");
    auto& pp = parent.addComponent<Probe>();
    auto& cp = child.addComponent<Probe>();
    // Off before its probe is added, so that probe does not wake and has no onDestroy to run.
    sleeping.setActive(false);
    auto& sp = sleeping.addComponent<Probe>();
    // The awake of parent and child ran in addComponent, before this line, and is not in the
    // journal.
    pp.journal = cp.journal = sp.journal = &j;
    pp.label = "parent";
    cp.label = "child";
    sp.label = "sleeping";
    // Gets the pending starts out of the way, so that the lists below begin with update.
    e.step();
    j.clear();

    parent.destroy();
    // destroy only marks the object: isDestroying turns true at once, while the hooks wait for the
    // end of the next step.
    EXPECT_TRUE(j.empty());
    EXPECT_TRUE(parent.isDestroying());
    e.step();
    // Still updated in the frame of the destroy; never-awoken components get no onDestroy.
    EXPECT_EQ(only(j, "parent"), (Journal{"parent.update", "parent.onDisable", "parent.onDestroy"}));
    // The child goes down with its parent without a call of its own. Each list is filtered by
    // label, so the order between the two is not checked.
    EXPECT_EQ(only(j, "child"), (Journal{"child.update", "child.onDisable", "child.onDestroy"}));
    EXPECT_TRUE(only(j, "sleeping").empty());
}

TEST(LifecycleTest, DestroyingOneComponentLeavesTheOthers) {
    Engine e;
    GameObject& o = e.activeScene().createObject("O");
    Probe& gone = o.addComponent<Probe>();
    Probe& kept = o.addComponent<Probe>();
    // The plain reference must not be used after the second step; this Ref tells that the
    // component is gone.
    const Ref<Probe> goneRef(gone);
    e.step();
    e.destroy(gone);
    // A second request for the same component in one frame must do no more than the first.
    e.destroy(gone);
    e.step();
    EXPECT_FALSE(goneRef);
    EXPECT_EQ(o.componentCount(), 1u);
    EXPECT_EQ(&o.component(0), &kept);
    // One update before the destroy and one in its frame: the neighbour misses none.
    EXPECT_EQ(kept.counts["update"], 2);
    EXPECT_EQ(kept.counts["onDestroy"], 0);
}

TEST(LifecycleTest, DelayedDestroyWaitsItsSeconds) {
    Engine e;
    GameObject& o = e.activeScene().createObject("O");
    // Taken while the object lives, because o itself cannot be asked once it has been destroyed.
    const Ref<GameObject> ref(o);
    o.destroy(0.1f);
    e.runFrames(5);  // 5/60 s
    EXPECT_TRUE(ref);
    // While the delay runs, the object does not count as being destroyed.
    EXPECT_FALSE(o.isDestroying());
    e.step();  // 6/60 s = 0.1 s
    EXPECT_FALSE(ref);
}

// ---- the order of one frame ----------------------------------------------------------------------

class Journaling : public EngineSystem {
public:
    // Keeps a reference, so the journal has to be declared before the engine that owns this
    // system.
    explicit Journaling(Journal& j) : journal(j) {}
    void beginFrame() override { journal.push_back("system.beginFrame"); }
    void fixedStep() override { journal.push_back("system.fixedStep"); }
    void afterUpdate() override { journal.push_back("system.afterUpdate"); }
    void interfacePass() override { journal.push_back("system.interfacePass"); }
    Journal& journal;
};

// Uses as many steps of a frame as it can and destroys itself in update, so that a single step
// shows the whole order from start to onDestroy.
class Ordered : public Component {
    ENGINE_COMPONENT(Ordered)
public:
    Journal* journal = nullptr;
    // There is no null check, so the journal must be set before awake runs, which takes a build
    // scope.
    void note(std::string s) { journal->push_back(std::move(s)); }

    Routine nextFrameRoutine() {
        // Started in awake, before the first step, so that step is already its next frame.
        co_await nextFrame();
        note("routine");
    }
    Routine endOfFrameRoutine() {
        co_await endOfFrame();
        note("endOfFrame");
    }
    void awake() override {
        note("awake");
        // Even with a delay of 0 the call does not run on the spot, but in the next step, after
        // update.
        invoke("call", 0, [this] { note("invoke"); });
        startRoutine(nextFrameRoutine());
    }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void update() override {
        note("update");
        // Started in the middle of the frame, it still resumes at the end of that same frame.
        startRoutine(endOfFrameRoutine());
        // The object lives on until the frame is over, so lateUpdate, onGUI and the end-of-frame
        // routine still run before onDisable.
        gameObject().destroy();
    }
    void lateUpdate() override { note("lateUpdate"); }
    void onGUI() override { note("onGUI"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }
};
ENGINE_NO_ACTIONS(Ordered)

TEST(LifecycleTest, OneFrameRunsItsStepsInOrder) {
    EngineSettings settings;
    settings.fixedDeltaTime = 0.01f;  // exactly one fixed step in the first 1/60 s frame
    Journal j;
    Engine e(settings);
    // The engine takes ownership of the system and calls it from the next step on.
    e.setService(std::make_unique<Journaling>(j));
    {
        Engine::BuildScope build(e);
        // The journal is set inside the scope, because awake writes to it as soon as the scope
        // closes.
        e.activeScene().createObject("O").addComponent<Ordered>().journal = &j;
    }
    e.step();
    // Awake and onEnable come before system.beginFrame because they ran at the end of the build,
    // not in the step.
    EXPECT_EQ(j,
              (Journal{"awake", "onEnable", "system.beginFrame", "start", "system.fixedStep", "fixedUpdate", "update",
                       "system.afterUpdate", "invoke", "routine", "lateUpdate", "onGUI", "system.interfacePass",
                       "endOfFrame", "onDisable", "onDestroy"}));
}

class FixedCounter : public Component {
    ENGINE_COMPONENT(FixedCounter)
public:
    int fixed = 0;
    void fixedUpdate() override { ++fixed; }
};
ENGINE_NO_ACTIONS(FixedCounter)

TEST(LifecycleTest, FixedStepsFollowTheFixedTime) {
    struct Case {
        float fixedDeltaTime;
        int frames;
        int expected;
    };
    // At 60 frames per second, 60 frames are 1 s, or about 50 steps of 0.02 s; 120 frames with
    // equal steps give 120, and 60 frames with half-length steps also give 120.
    for (const Case c : {Case{0.02f, 60, 49}, Case{1 / 60.f, 120, 120}, Case{1 / 120.f, 60, 120}}) {
        SCOPED_TRACE(c.fixedDeltaTime);
        EngineSettings settings;
        settings.fixedDeltaTime = c.fixedDeltaTime;
        Engine e(settings);
        FixedCounter* f;
        {
            Engine::BuildScope build(e);
            f = &e.activeScene().createObject("O").addComponent<FixedCounter>();
        }
        // The first frame runs start before its fixed steps, so every frame counts.
        e.runFrames(c.frames);
        // The tolerance of one allows for float rounding, which can push the last step into the
        // following frame: 49 accepts 48 to 50.
        EXPECT_NEAR(f->fixed, c.expected, 1);
    }
}

TEST(LifecycleTest, FixedStepEqualToTheFrameRunsOnceEveryFrame) {
    EngineSettings settings;
    settings.fixedDeltaTime = 1 / 60.f;
    Engine e(settings);
    FixedCounter* f;
    {
        Engine::BuildScope build(e);
        f = &e.activeScene().createObject("O").addComponent<FixedCounter>();
    }
    // Checked in each frame and not just as a total, so a frame with no step followed by one with
    // two is caught. Many frames give rounding errors time to add up.
    for (int frame = 1; frame <= 2000; ++frame) {
        e.step();
        ASSERT_EQ(f->fixed, frame);
    }
}

// ---- failing hooks ---------------------------------------------------------------------------------

// Dereferences a missing reference in the hook named `failIn`.
class Breaker : public Component {
    ENGINE_COMPONENT(Breaker)
public:
    std::string failIn;
    Ref<GameObject> missing;
    std::map<std::string, int>* reached = nullptr;  // hooks that got past the failure point

    void at(const char* hook) {
        // Going through an empty Ref throws, so the count below is not reached for the failing
        // hook.
        if (failIn == hook) (void)missing->name();
        // Needs a map from the first hook on, which is why the test sets it inside the build
        // scope.
        ++(*reached)[hook];
    }
    void awake() override { at("awake"); }
    void onEnable() override { at("onEnable"); }
    void start() override { at("start"); }
    void fixedUpdate() override { at("fixedUpdate"); }
    void update() override { at("update"); }
    void lateUpdate() override { at("lateUpdate"); }
    void onGUI() override { at("onGUI"); }
    void onDisable() override { at("onDisable"); }
    void onDestroy() override { at("onDestroy"); }
};
ENGINE_NO_ACTIONS(Breaker)

TEST(LifecycleTest, AFailingHookIsLoggedAndTheFrameCarriesOn) {
    for (const char* hook :
         {"awake", "onEnable", "start", "fixedUpdate", "update", "lateUpdate", "onGUI", "onDisable", "onDestroy"}) {
        SCOPED_TRACE(hook);
        EngineSettings settings;
        // Shorter than a frame, so that fixedUpdate runs from the first frame and its failure can
        // be seen.
        settings.fixedDeltaTime = 0.01f;
        Journal j;
        // Journal and map are declared before the engine, since the objects still alive when the
        // loop body ends may write to them during teardown.
        std::map<std::string, int> reached;
        Engine e(settings);
        {
            Engine::BuildScope build(e);
            GameObject& root = e.activeScene().createObject("Root");
            // Placed under Root so that the log line has to show the full path, 'Root/Bad', and
            // not just the name.
            GameObject& o = root.createChild("Bad");
            Breaker& bad = o.addComponent<Breaker>();
            bad.failIn = hook;
            bad.reached = &reached;
            // Comes after the failing component on the same object: it shows that the rest of the
            // object is not skipped.
            Probe& sameObject = o.addComponent<Probe>();
            sameObject.journal = &j;
            sameObject.label = "same";
            Probe& elsewhere = e.activeScene().createObject("Good").addComponent<Probe>();
            elsewhere.journal = &j;
            elsewhere.label = "good";
        }
        e.runFrames(2);
        // Brings on the last two hooks, onDisable and onDestroy, in the step that follows.
        e.activeScene().findRoot("Root")->destroy();
        e.step();

        const std::string line = std::string("MissingReference in Breaker.") + hook +
            " on 'Root/Bad': missing reference to engine::GameObject";
        // The failure message checks for an empty log first, as front() needs at least one line.
        EXPECT_TRUE(e.log().contains(line)) << (e.log().lines().empty() ? "" : e.log().lines().front().text);
        // count does not add an entry, unlike the [] used below.
        EXPECT_EQ(reached.count(hook), 0u);
        // The other hooks of the failing component still ran.
        for (const char* later : {"update", "lateUpdate", "onGUI", "onDestroy"}) {
            if (std::string(later) != hook) {
                // This holds even when awake, onEnable or start failed: the component is not
                // switched off by its error.
                EXPECT_GE(reached[later], 1) << later;
            }
        }
        // Two frames from runFrames plus the frame of the destroy, which still updates.
        EXPECT_EQ(std::count(j.begin(), j.end(), "same.update"), 3);
        EXPECT_EQ(std::count(j.begin(), j.end(), "same.onDestroy"), 1);
        // Under a root of its own and not destroyed, it updates in the same three frames.
        EXPECT_EQ(std::count(j.begin(), j.end(), "good.update"), 3);
    }
}

TEST(LifecycleTest, AnyStandardExceptionInAHookIsCaughtAndNamed) {
    struct Thrower : Component {
        // Not one of the engine's own error types: the log is expected to report std::out_of_range
        // as IndexOutOfRange.
        void update() override { throw std::out_of_range("vector index 4"); }
    };
    Engine e;
    GameObject& o = e.activeScene().createObject("T");
    o.addComponent<Thrower>();
    // Added after the throwing component, so its update count shows that the loop went on.
    Probe& after = o.addComponent<Probe>();
    e.step();
    // One frame, one error. As an ASSERT it also protects the front() call below from an empty
    // log.
    ASSERT_EQ(e.log().count(LogLevel::Error), 1u);
    const std::string& text = e.log().lines().front().text;
    EXPECT_TRUE(text.starts_with("IndexOutOfRange in ")) << text;
    // Searched for apart from the start of the line, so any qualifier printed before the struct's
    // name is accepted.
    EXPECT_NE(text.find("Thrower.update on 'T': vector index 4"), std::string::npos) << text;
    EXPECT_EQ(after.counts["update"], 1);
}

}  // namespace
}  // namespace engine
