// Routines (coroutines stepped by the engine) and delayed calls by name.

#include "platform/core/Routine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Actions.h"
#include "platform/core/Engine.h"
#include "platform/core/Scheduler.h"

namespace engine {
namespace {

using Frames = std::vector<std::int64_t>;

// Bare component on which the tests start routines and delayed calls. Its hook counts lateUpdate
// calls, which lets atEndOfFrame show where in the frame it was resumed.
class Host : public Component {
    ENGINE_COMPONENT(Host)
public:
    std::vector<std::string> journal;
    int lateUpdates = 0;
    void lateUpdate() override { ++lateUpdates; }
};
ENGINE_NO_ACTIONS(Host)

// Counts its destruction: shows a suspended routine's locals are cleaned up.
struct Sentinel {
    // Refers to the test's own counter, which has to outlive the coroutine frame holding the
    // Sentinel.
    int& destroyed;
    ~Sentinel() { ++destroyed; }
};

// Gives each test an Engine of its own with one object and one Host, so routineCount covers that
// test's routines alone.
class RoutineTest : public ::testing::Test {
protected:
    Engine e;
    GameObject* object = nullptr;
    Host* host = nullptr;

    void SetUp() override {
        Engine::BuildScope build(e);
        object = &e.activeScene().createObject("Host");
        host = &object->addComponent<Host>();
    }
    std::int64_t frame() const { return e.frameCount(); }
};

// Records count + 1 frames: one per pass before its wait, and a last one after the loop, in the
// step that ends the routine. The coroutine frame keeps references, so `at` has to live until the
// routine ends or is stopped.
Routine everyFrame(Engine& e, Frames& at, int count) {
    for (int i = 0; i < count; ++i) {
        at.push_back(e.frameCount());
        co_await nextFrame();
    }
    at.push_back(e.frameCount());
}

TEST_F(RoutineTest, NextFrameRunsTheFirstStepAtOnceThenOncePerFrame) {
    // The count stands at 2 when the routine starts, so the expected list is 2 from startRoutine
    // itself, 3 and 4 from the next loop passes, and 5 from the line after the loop.
    e.runFrames(2);
    Frames at;
    const RoutineHandle h = host->startRoutine(everyFrame(e, at, 3));
    EXPECT_EQ(at, (Frames{2}));  // the first step ran inside startRoutine
    EXPECT_TRUE(host->isRunning(h));
    e.runFrames(3);
    EXPECT_EQ(at, (Frames{2, 3, 4, 5}));
    EXPECT_FALSE(host->isRunning(h));
    EXPECT_EQ(e.scheduler().routineCount(), 0u);
}

// Takes a float, as components write their delays.
Routine waitSeconds(Engine& e, Frames& at, float s) {
    // 0.1f is slightly more than 0.1 once widened to double, so a strict comparison with 6/60 s
    // could slip to frame 7. The test below expects frame 6, so the wait must absorb such
    // rounding.
    co_await seconds(s);
    at.push_back(e.frameCount());
}

TEST_F(RoutineTest, SecondsResumeAtTheFirstFrameAtLeastThatLate) {
    // At 1/60 s frames, 0.1 s from time 0 is reached at frame 6 (time 6/60, give or take rounding).
    Frames at;
    host->startRoutine(waitSeconds(e, at, 0.1f));
    e.runFrames(5);
    EXPECT_TRUE(at.empty());
    e.step();
    EXPECT_EQ(at, (Frames{6}));

    // From frame 6 (time 0.1) 0.1 s more: frame 12; then 1.5 s after 1000 frames of drift.
    at.clear();
    host->startRoutine(waitSeconds(e, at, 0.1f));
    e.runFrames(6);
    EXPECT_EQ(at, (Frames{12}));
    // Brings the count from 12 to exactly 1000. From there 1.5 s at 1/60 s per frame is 90 frames,
    // hence 1090.
    e.runFrames(1000 - 12);
    at.clear();
    host->startRoutine(waitSeconds(e, at, 1.5f));
    e.runFrames(90);
    EXPECT_EQ(at, (Frames{1090}));

    // Zero seconds still waits for the next frame.
    at.clear();
    host->startRoutine(waitSeconds(e, at, 0));
    EXPECT_TRUE(at.empty());
    e.step();
    EXPECT_EQ(at, (Frames{frame()}));
}

// Writes the same wait in two senses: until goes on once its predicate is true, whileTrue once it
// is false. The flag is held by reference, so a change the test makes during the wait is seen at
// the next check.
Routine waitCondition(Engine& e, Frames& at, const bool& flag, bool useWhile) {
    if (useWhile)
        co_await whileTrue([&] { return !flag; });
    else
        co_await until([&] { return flag; });
    at.push_back(e.frameCount());
}

TEST_F(RoutineTest, UntilAndWhileTrueCheckOncePerFrame) {
    for (bool useWhile : {false, true}) {
        SCOPED_TRACE(useWhile ? "whileTrue" : "until");
        Frames at;
        bool flag = false;
        host->startRoutine(waitCondition(e, at, flag, useWhile));
        e.runFrames(3);
        EXPECT_TRUE(at.empty());
        flag = true;
        e.step();
        EXPECT_EQ(at, (Frames{frame()}));

        // Already true when the wait begins: still resumes in the next frame, not this one.
        at.clear();
        host->startRoutine(waitCondition(e, at, flag, useWhile));
        EXPECT_TRUE(at.empty());
        e.step();
        EXPECT_EQ(at, (Frames{frame()}));
    }
}

Routine atEndOfFrame(Engine& e, Host& host, std::vector<std::string>& journal) {
    co_await endOfFrame();
    journal.push_back("end of frame " + std::to_string(e.frameCount()) + " after " + std::to_string(host.lateUpdates) +
                      " lateUpdates");
    co_await endOfFrame();
    journal.push_back("end of frame " + std::to_string(e.frameCount()));
}

TEST_F(RoutineTest, EndOfFrameResumesAfterTheFramesUpdates) {
    // Leaves lateUpdates at 1. The next step raises it to 2 before the routine goes on; a
    // resumption ahead of lateUpdate would write 1 instead.
    e.step();
    std::vector<std::string> journal;
    host->startRoutine(atEndOfFrame(e, *host, journal));
    e.step();
    // Started between frames 1 and 2: resumes at the end of frame 2, after its lateUpdate; the
    // second wait takes it to the end of frame 3, not a second time in frame 2.
    EXPECT_EQ(journal, (std::vector<std::string>{"end of frame 2 after 2 lateUpdates"}));
    e.step();
    EXPECT_EQ(journal.back(), "end of frame 3");
}

// The Sentinel lives in the coroutine frame, so `destroyed` rises both when the body runs to its
// end and when the frame is dropped at one of the waits.
Routine child(Engine& e, std::vector<std::string>& journal, int& destroyed, int frames) {
    Sentinel s{destroyed};
    journal.push_back("child begins " + std::to_string(e.frameCount()));
    for (int i = 0; i < frames; ++i) co_await nextFrame();
    journal.push_back("child ends " + std::to_string(e.frameCount()));
}

// Awaits the child in place: the child's first step runs inside the parent's, and the parent goes
// on in the very step where the child ends, with no frame lost between.
Routine parent(Engine& e, std::vector<std::string>& journal, int& destroyed, int childFrames = 2) {
    Sentinel s{destroyed};
    journal.push_back("parent begins " + std::to_string(e.frameCount()));
    co_await child(e, journal, destroyed, childFrames);
    journal.push_back("parent goes on " + std::to_string(e.frameCount()));
    co_await nextFrame();
    journal.push_back("parent ends " + std::to_string(e.frameCount()));
}

TEST_F(RoutineTest, AwaitingARoutineRunsItToItsEndInside) {
    e.step();
    std::vector<std::string> journal;
    int destroyed = 0;
    // Both begin in frame 1, the child's two waits end in frame 3, the parent goes on there, and
    // its own wait ends it in frame 4.
    const RoutineHandle h = host->startRoutine(parent(e, journal, destroyed));
    e.runFrames(4);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"parent begins 1", "child begins 1", "child ends 3", "parent goes on 3",
                                        "parent ends 4"}));
    EXPECT_EQ(destroyed, 2);
    EXPECT_FALSE(host->isRunning(h));
}

TEST_F(RoutineTest, StoppingOrDestroyingWhileTheChildIsSuspendedEndsBoth) {
    for (const char* how : {"destroy", "deactivate", "stop", "stopAll"}) {
        SCOPED_TRACE(how);
        Engine fresh;
        Host* h;
        {
            Engine::BuildScope build(fresh);
            h = &fresh.activeScene().createObject("H").addComponent<Host>();
        }
        fresh.step();
        std::vector<std::string> journal;
        int destroyed = 0;
        // Ten waits would keep the child going until frame 11, past the last frame run here, so an
        // earlier end has to come from the chosen way of stopping.
        const RoutineHandle handle = h->startRoutine(parent(fresh, journal, destroyed, 10), "nested");
        fresh.step();  // the child is waiting
        const std::string what = how;
        if (what == "destroy") {
            h->gameObject().destroy();
            // A destroy is carried out in the following step, so the count is checked after it.
            // The other three ways are expected to release both coroutine frames at once.
            fresh.step();
        } else if (what == "deactivate") {
            h->gameObject().setActive(false);
        } else if (what == "stop") {
            h->stopRoutine(handle);
        } else {
            h->stopAllRoutines();
        }
        EXPECT_EQ(destroyed, 2);  // both frames cleaned up
        fresh.runFrames(3);
        EXPECT_EQ(journal, (std::vector<std::string>{"parent begins 1", "child begins 1"}));
        EXPECT_EQ(fresh.scheduler().routineCount(), 0u);
    }
}

// Waits a frame first, so the empty reference is used in a step driven by the engine, not inside
// startRoutine.
Routine failingChild(Ref<GameObject> missing) {
    co_await nextFrame();
    (void)missing->name();
}

// Has no handler of its own: what the child throws comes out of the co_await here and ends this
// routine as well.
Routine parentOfFailing(std::vector<std::string>& journal) {
    journal.push_back("before");
    co_await failingChild({});
    journal.push_back("after");  // never reached
}

// Has no end of its own, so once the ticks cease something else has stopped it. The wait comes
// before the push: a routine started between frames records nothing until the next step.
Routine ticking(std::vector<std::string>& journal) {
    for (;;) {
        co_await nextFrame();
        journal.push_back("tick");
    }
}

TEST_F(RoutineTest, AFailingStepStopsThatRoutineOnlyAndIsLogged) {
    std::vector<std::string> journal, ticks;
    host->startRoutine(parentOfFailing(journal), "loader");
    host->startRoutine(ticking(ticks), "ticker");
    e.runFrames(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"before"}));
    EXPECT_EQ(ticks.size(), 3u);
    // The report carries the name given to startRoutine, 'loader', although the throw came from
    // the nested failingChild.
    EXPECT_TRUE(e.log().contains(
        "MissingReference in Host.routine 'loader' on 'Host': missing reference to engine::GameObject"))
        << (e.log().lines().empty() ? "" : e.log().lines().front().text);
    EXPECT_EQ(e.scheduler().routineCount(), 1u);

    // A condition that throws fails its routine the same way.
    Ref<GameObject> missing;
    // The reference comes in as a parameter, which the coroutine frame copies. A capture would
    // stay in the closure object, and the routine would then depend on how long that lives.
    auto waitOnMissing = [](Ref<GameObject> m) -> Routine { co_await until([m] { return m->activeSelf(); }); };
    host->startRoutine(waitOnMissing(missing), "watcher");
    e.step();
    EXPECT_TRUE(e.log().containsPart("in Host.routine 'watcher' on 'Host'"));
    EXPECT_EQ(e.scheduler().routineCount(), 1u);
}

TEST_F(RoutineTest, StopByHandleByNameAndAll) {
    std::vector<std::string> a, b, c;
    const RoutineHandle ha = host->startRoutine(ticking(a), "a");
    const RoutineHandle hb = host->startRoutine(ticking(b), "b");
    host->startRoutine(ticking(c), "b");  // names need not be unique
    e.step();
    host->stopRoutine(ha);
    EXPECT_FALSE(host->isRunning(ha));
    e.step();
    host->stopRoutine("b");
    EXPECT_FALSE(host->isRunning(hb));
    e.step();
    // One step ran before `a` was stopped and two before the stop by name, which ended both
    // routines called "b"; the third step adds nothing.
    EXPECT_EQ(a.size(), 1u);
    EXPECT_EQ(b.size(), 2u);
    EXPECT_EQ(c.size(), 2u);
    EXPECT_EQ(e.scheduler().routineCount(), 0u);

    host->stopRoutine(RoutineHandle{});  // empty handle: nothing
    host->stopRoutine(ha);               // already stopped: nothing
    host->startRoutine(ticking(a));
    host->startRoutine(ticking(a));
    host->stopAllRoutines();
    e.step();
    EXPECT_EQ(a.size(), 1u);
}

// Takes the handle by reference because it does not exist yet when the routine is created; a copy
// made then would stay empty.
Routine stopsItself(Component& self, RoutineHandle& own, std::vector<std::string>& journal) {
    co_await nextFrame();
    journal.push_back("stopping");
    // A coroutine frame may be destroyed only while suspended, so a stop from within cannot tear
    // it down on the spot. The step runs on to its next co_await and is not resumed after that.
    self.stopRoutine(own);
    journal.push_back("rest of the step");
    co_await nextFrame();
    journal.push_back("never");
}

Routine deactivatesItself(GameObject& object, std::vector<std::string>& journal, int& destroyed) {
    Sentinel s{destroyed};
    co_await nextFrame();
    object.setActive(false);
    journal.push_back("rest of the step");
    co_await nextFrame();
    journal.push_back("never");
}

TEST_F(RoutineTest, ARoutineCanStopItself) {
    std::vector<std::string> journal;
    RoutineHandle own;
    // The first step runs in here and halts at nextFrame without reading `own`; the assignment is
    // done by the time a later step uses it.
    own = host->startRoutine(stopsItself(*host, own, journal));
    e.runFrames(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"stopping", "rest of the step"}));
    EXPECT_FALSE(host->isRunning(own));

    journal.clear();
    int destroyed = 0;
    host->startRoutine(deactivatesItself(*object, journal, destroyed));
    e.runFrames(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"rest of the step"}));
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(e.scheduler().routineCount(), 0u);
}

TEST_F(RoutineTest, StoppedByDeactivationAndDestroyButNotByDisablingTheComponent) {
    std::vector<std::string> ticks;
    host->startRoutine(ticking(ticks));
    e.step();
    host->setEnabled(false);
    e.step();
    EXPECT_EQ(ticks.size(), 2u);
    host->setEnabled(true);

    object->setActive(false);
    e.step();
    EXPECT_EQ(ticks.size(), 2u);
    object->setActive(true);  // not restarted
    e.step();
    EXPECT_EQ(ticks.size(), 2u);

    // Deactivating a parent stops the routines below it too.
    GameObject& kid = object->createChild("Kid");
    Host& kidHost = kid.addComponent<Host>();
    kidHost.startRoutine(ticking(ticks));
    e.step();
    EXPECT_EQ(ticks.size(), 3u);
    // Off and on again with no frame between. The routine has to end at the moment of
    // deactivation; a check made once per frame would find the object active and miss it.
    object->setActive(false);
    object->setActive(true);
    e.step();
    EXPECT_EQ(ticks.size(), 3u);

    kidHost.startRoutine(ticking(ticks));
    kid.destroy();
    e.step();  // still alive in the frame of the destroy
    EXPECT_EQ(ticks.size(), 4u);
    e.step();
    EXPECT_EQ(ticks.size(), 4u);
    EXPECT_EQ(e.scheduler().routineCount(), 0u);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectLogsAnErrorAndDoesNothing) {
    object->setActive(false);
    std::vector<std::string> ticks;
    const RoutineHandle h = host->startRoutine(ticking(ticks), "Blink");
    EXPECT_FALSE(h);
    EXPECT_TRUE(e.log().contains("Coroutine 'Blink' couldn't be started because the game object 'Host' is inactive!"));
    object->setActive(true);
    e.runFrames(2);
    EXPECT_TRUE(ticks.empty());
    EXPECT_EQ(e.scheduler().routineCount(), 0u);
}

TEST_F(RoutineTest, ALastingRoutineOutlivesDeactivationButNotDestroyOrAStop) {
    // Started while hidden (a parent hid the object in the same call), it runs on; an ordinary
    // routine beside it stops with the deactivation.
    std::vector<std::string> lasting, plain;
    GameObject& parent = e.activeScene().createObject("Bar");
    GameObject& child = parent.createChild("Saver");
    Host& saver = child.addComponent<Host>();
    e.step();
    saver.startRoutine(ticking(plain));
    e.step();
    // Hides the child through its parent, which ends `plain` after its one tick. An ordinary
    // startRoutine would now be refused, as the test above shows, while startLastingRoutine
    // accepts the request.
    parent.setActive(false);
    EXPECT_TRUE(startLastingRoutine(saver, ticking(lasting), "Save"));
    EXPECT_FALSE(e.log().contains("couldn't be started"));
    e.runFrames(2);
    EXPECT_EQ(lasting.size(), 2u);
    EXPECT_EQ(plain.size(), 1u);
    parent.setActive(true);
    parent.setActive(false);  // a second deactivation leaves it running too
    e.step();
    EXPECT_EQ(lasting.size(), 3u);

    saver.stopRoutine("Save");
    e.step();
    EXPECT_EQ(lasting.size(), 3u);

    // The parent is still inactive, so this too is a start on a hidden object. Its single tick
    // takes the count from 3 to 4.
    startLastingRoutine(saver, ticking(lasting));
    child.destroy();
    e.runFrames(2);
    EXPECT_EQ(lasting.size(), 4u);  // a step in the frame of the destroy, none after
    EXPECT_EQ(e.scheduler().routineCount(), 0u);
}

Routine waitsFor(Component& owner, RoutineHandle other, Engine& e, Frames& at) {
    co_await finished(owner, other);
    at.push_back(e.frameCount());
}

TEST_F(RoutineTest, RoutinesResumeInStartOrderAndCanWaitForEachOther) {
    std::vector<std::string> journal;
    auto tagged = [](std::vector<std::string>& j, std::string tag) -> Routine {
        co_await nextFrame();
        j.push_back(tag);
    };
    host->startRoutine(tagged(journal, "first"));
    host->startRoutine(tagged(journal, "second"));
    host->startRoutine(tagged(journal, "third"));
    e.step();
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "second", "third"}));

    Frames at, done;
    // Starts in frame 1 and records 1, 2, 3 and 4. The waiting routine is started after it and so
    // stepped after it, which is why it notices the end within frame 4.
    const RoutineHandle three = host->startRoutine(everyFrame(e, at, 3));
    host->startRoutine(waitsFor(*host, three, e, done));
    e.runFrames(5);
    ASSERT_EQ(at.size(), 4u);
    EXPECT_EQ(done, (Frames{at.back()}));  // checked after it, in the frame it ended
}

// ---- delayed calls -----------------------------------------------------------------------------

TEST_F(RoutineTest, DelayedCallsRunWhenDueInDueOrder) {
    std::vector<std::string> calls;
    // Asked for first but due last: the due time decides the order, and the two calls due at 0.05
    // s keep the order in which they were asked for.
    host->invoke("late", 0.1f, [&] { calls.push_back("late " + std::to_string(frame())); });
    host->invoke("early", 0.05f, [&] { calls.push_back("early " + std::to_string(frame())); });
    host->invoke("same1", 0.05f, [&] { calls.push_back("same1 " + std::to_string(frame())); });
    EXPECT_TRUE(host->isInvoking("late"));
    EXPECT_TRUE(host->isInvoking());
    EXPECT_FALSE(host->isInvoking("other"));
    e.runFrames(3);  // 0.05 s
    EXPECT_EQ(calls, (std::vector<std::string>{"early 3", "same1 3"}));
    e.runFrames(3);  // 0.1 s
    EXPECT_EQ(calls.back(), "late 6");
    EXPECT_FALSE(host->isInvoking("late"));
    EXPECT_FALSE(host->isInvoking());

    // Frames that jump past several due times still run the calls in due order.
    calls.clear();
    host->invoke("b", 0.2f, [&] { calls.push_back("b"); });
    host->invoke("a", 0.1f, [&] { calls.push_back("a"); });
    // One frame of half a second passes 0.1 and 0.2 together. "b" was asked for first, so running
    // the calls in request order would give b, a.
    e.step(0.5);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
}

TEST_F(RoutineTest, CancelInvokeByNameOrAll) {
    std::vector<std::string> calls;
    host->invoke("x", 0.05f, [&] { calls.push_back("x"); });
    host->invoke("x", 0.06f, [&] { calls.push_back("x2"); });
    host->invoke("y", 0.05f, [&] { calls.push_back("y"); });
    host->cancelInvoke("x");
    EXPECT_FALSE(host->isInvoking("x"));
    EXPECT_TRUE(host->isInvoking("y"));
    // Five frames, about 0.083 s, pass the due times of both "x" calls, so one that the cancel had
    // missed would show up here.
    e.runFrames(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"y"}));

    // A zero delay does not run the call inside invoke; it waits for the next frame, which leaves
    // cancelInvoke time to drop it.
    host->invoke("x", 0, [&] { calls.push_back("x"); });
    host->invoke("z", 0, [&] { calls.push_back("z"); });
    host->cancelInvoke();
    EXPECT_FALSE(host->isInvoking());
    e.step();
    EXPECT_EQ(calls, (std::vector<std::string>{"y"}));

    // A call may cancel a later one that is due in the same frame.
    host->invoke("first", 0, [&] {
        calls.push_back("first");
        host->cancelInvoke("second");
    });
    // Due at the same time but asked for later, so its turn comes after "first" has cancelled it.
    // Whether a call still stands must be decided right before it runs, not once for the whole
    // frame.
    host->invoke("second", 0, [&] { calls.push_back("second"); });
    e.step();
    EXPECT_EQ(calls.back(), "first");
}

TEST_F(RoutineTest, DelayedCallsSurviveDeactivationAndEndWithDestroy) {
    std::vector<std::string> calls;
    host->invoke("kept", 0.05f, [&] { calls.push_back("kept"); });
    // Delayed calls differ from ordinary routines here: an inactive object neither cancels nor
    // postpones them.
    object->setActive(false);
    EXPECT_TRUE(host->isInvoking("kept"));
    e.runFrames(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"kept"}));

    object->setActive(true);
    host->invoke("dropped", 0.05f, [&] { calls.push_back("dropped"); });
    object->destroy();
    e.runFrames(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"kept"}));
}

TEST_F(RoutineTest, AFailingDelayedCallIsLoggedAndTheNextOneRuns) {
    std::vector<std::string> calls;
    Ref<GameObject> missing;
    host->invoke("Load", 0, [&] { calls.push_back(missing->name()); });
    host->invoke("Next", 0, [&] { calls.push_back("next"); });
    // A call that schedules another: it runs in a later frame, never lost.
    host->invoke("Again", 0, [&] { host->invoke("Later", 0, [&] { calls.push_back("later"); }); });
    e.step();
    // "later" is not here yet: a zero-delay call made from within a call waits for the next frame,
    // so calls that reschedule themselves cannot hold up one frame for ever.
    EXPECT_EQ(calls, (std::vector<std::string>{"next"}));
    EXPECT_TRUE(
        e.log().contains("MissingReference in Host.invoke 'Load' on 'Host': missing reference to engine::GameObject"));
    e.step();
    EXPECT_EQ(calls, (std::vector<std::string>{"next", "later"}));
}

// Its onDestroy asks a child (already torn down, children go first) for a routine and a call.
class Farewell : public Component {
    ENGINE_COMPONENT(Farewell)
public:
    Host* child = nullptr;
    std::vector<std::string>* ticks = nullptr;
    void onDestroy() override {
        child->startRoutine(ticking(*ticks), "fade");
        // Copies the pointer instead of reaching through `this`, so the call, if it did run, would
        // write to the test's vector and not to a destroyed component.
        child->invoke("later", 0, [t = ticks] { t->push_back("call"); });
        startRoutine(ticking(*ticks), "own");
        invoke("own", 0, [t = ticks] { t->push_back("own call"); });
    }
};
ENGINE_NO_ACTIONS(Farewell)

TEST_F(RoutineTest, RoutinesAndCallsAskedForDuringADestroyNeverRun) {
    std::vector<std::string> ticks;
    GameObject& parent = e.activeScene().createObject("Parent");
    Farewell& farewell = parent.addComponent<Farewell>();
    farewell.child = &parent.createChild("Child").addComponent<Host>();
    farewell.ticks = &ticks;
    e.step();
    // Leads to four requests, two on the child and two on the component itself. They share one
    // vector, so a single one getting through would show.
    parent.destroy();
    e.runFrames(3);
    EXPECT_TRUE(ticks.empty());
    EXPECT_EQ(e.scheduler().routineCount(), 0u);
}

}  // namespace
}  // namespace engine
