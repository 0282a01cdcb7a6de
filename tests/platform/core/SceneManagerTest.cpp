// SceneManager: the scene catalogue, loads by name and index at the start of the next frame,
// background loads with progress, and what survives a scene change.

#include "platform/core/SceneManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Actions.h"
#include "platform/core/Engine.h"
#include "platform/core/Routine.h"

namespace engine {
namespace {

// Writes its hook calls to a journal shared by the whole test, prefixed with the object's name, as
// in "MapRoot.awake". That makes the order of hooks across two scenes comparable in one list.
// Without a journal the notes are dropped.
class Resident : public Component {
    ENGINE_COMPONENT(Resident)
public:
    std::vector<std::string>* journal = nullptr;
    Ref<GameObject> other;
    int updates = 0;
    void note(const std::string& s) {
        if (journal) journal->push_back(name() + "." + s);
    }
    void awake() override { note("awake"); }
    void start() override { note("start"); }
    void update() override { ++updates; }
    void onDestroy() override { note("onDestroy"); }
};
ENGINE_NO_ACTIONS(Resident)

struct Sentinel {
    int& destroyed;
    ~Sentinel() { ++destroyed; }
};

Routine ticking(int& ticks, int& destroyed) {
    Sentinel s{destroyed};
    for (;;) {
        co_await nextFrame();
        ++ticks;
    }
}

class SceneManagerTest : public ::testing::Test {
protected:
    // Declared before the engine: its teardown still runs hooks and ends routines.
    std::vector<std::string> journal;
    int ticks = 0, destroyed = 0, oldTicks = 0, oldDestroyed = 0;
    Engine e;
    // Bound to the engine's own manager, so it has to stay below `e`: members are initialised in
    // the order of their declaration.
    SceneManager& scenes = e.scenes();

    void SetUp() override {
        // The order of the list sets the build indices: Menu 0, Map 1, Quiz 2. The builders run
        // long after this loop, so they copy `name`, which points to a string literal and stays
        // valid.
        for (const char* name : {"Menu", "Map", "Quiz"})
            scenes.add(name, [this, name](Scene& scene) {
                GameObject& root = scene.createObject(std::string(name) + "Root");
                // The journal is set after addComponent returns, yet the tests expect "awake" in
                // it. That holds only because awake waits until the builder has finished.
                root.addComponent<Resident>().journal = &journal;
            });
    }
    std::string active() { return e.activeScene().name(); }
};

TEST_F(SceneManagerTest, TheCatalogueKeepsBuildIndexOrder) {
    EXPECT_EQ(scenes.sceneCount(), 3);
    EXPECT_EQ(scenes.indexOf("Menu"), 0);
    EXPECT_EQ(scenes.indexOf("Quiz"), 2);
    EXPECT_EQ(scenes.indexOf("Nope"), -1);
    EXPECT_EQ(scenes.nameOf(1), "Map");
    EXPECT_EQ(scenes.nameOf(3), "");
    EXPECT_EQ(scenes.nameOf(-1), "");
}

TEST_F(SceneManagerTest, LoadsTakeEffectAtTheStartOfTheNextFrame) {
    std::vector<std::string> loaded;
    e.sceneLoaded.add([&](Scene& s) { loaded.push_back(s.name() + "#" + std::to_string(s.buildIndex())); });
    scenes.loadScene("Map");
    // loadScene merely records the request. Until the step, the engine still shows its initial
    // scene, whose name is empty.
    EXPECT_EQ(active(), "");
    EXPECT_TRUE(scenes.loadPending());
    e.step();
    EXPECT_EQ(active(), "Map");
    EXPECT_EQ(&scenes.activeScene(), &e.activeScene());
    // Built, woken and started within the frame of the load, and updated in it.
    EXPECT_EQ(journal, (std::vector<std::string>{"MapRoot.awake", "MapRoot.start"}));
    EXPECT_EQ(e.findObject("MapRoot")->getComponent<Resident>()->updates, 1);

    // A Ref turns false once its object is destroyed, which a plain pointer could not show.
    const Ref<GameObject> mapRoot(e.findObject("MapRoot"));
    scenes.loadScene(2);
    e.step();
    EXPECT_EQ(active(), "Quiz");
    EXPECT_FALSE(mapRoot);
    // The old scene is torn down before the new one wakes: MapRoot.onDestroy stands ahead of
    // QuizRoot.awake.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"MapRoot.awake", "MapRoot.start", "MapRoot.onDestroy", "QuizRoot.awake",
                                        "QuizRoot.start"}));
    EXPECT_EQ(loaded, (std::vector<std::string>{"Map#1", "Quiz#2"}));

    // Reloading the current scene builds it afresh.
    const Ref<GameObject> quizRoot(e.findObject("QuizRoot"));
    scenes.loadScene("Quiz");
    e.step();
    EXPECT_FALSE(quizRoot);
    EXPECT_NE(e.findObject("QuizRoot"), nullptr);
}

TEST_F(SceneManagerTest, UnknownScenesLogAnErrorAndChangeNothing) {
    scenes.loadScene("Menu");
    e.step();
    scenes.loadScene("Nowhere");
    scenes.loadScene(3);
    scenes.loadScene(-1);
    EXPECT_FALSE(scenes.loadPending());
    e.step();
    EXPECT_EQ(active(), "Menu");
    EXPECT_NE(e.findObject("MenuRoot"), nullptr);
    EXPECT_TRUE(
        e.log().contains("Scene 'Nowhere' couldn't be loaded because it has not been added to the build settings"));
    EXPECT_TRUE(
        e.log().contains("Scene with build index 3 couldn't be loaded because it is not in the build settings"));
    EXPECT_EQ(e.log().count(LogLevel::Error), 3u);

    // An unknown name after a good one keeps the good one pending.
    scenes.loadScene("Map");
    scenes.loadScene("Nowhere");
    e.step();
    EXPECT_EQ(active(), "Map");

    // An operation that failed also counts as done, so a loop that waits for isDone comes to an
    // end; failed tells the two outcomes apart.
    const auto op = scenes.loadSceneAsync("Nowhere");
    EXPECT_TRUE(op->failed());
    EXPECT_TRUE(op->isDone());
    e.runFrames(6);
    EXPECT_EQ(active(), "Map");
}

TEST_F(SceneManagerTest, DontDestroyOnLoadObjectsSurviveAndKeepRunning) {
    scenes.loadScene("Menu");
    e.step();
    Resident* keeper;
    GameObject* keeperObject;
    {
        Engine::BuildScope build(e);
        keeperObject = &e.activeScene().createObject("Keeper");
        keeper = &keeperObject->addComponent<Resident>();
        keeperObject->createChild("Part");
        // Moves the object to the persistent scene together with its child "Part", which is why
        // "Keeper/Part" is still found after the load.
        keeperObject->dontDestroyOnLoad();
    }
    keeper->other = e.findObject("MenuRoot");
    keeper->startRoutine(ticking(ticks, destroyed));
    Resident* old = e.findObject("MenuRoot")->getComponent<Resident>();
    old->startRoutine(ticking(oldTicks, oldDestroyed));
    const Ref<Resident> keeperRef(*keeper);
    e.step();

    scenes.loadScene("Map");
    e.step();
    EXPECT_EQ(active(), "Map");
    ASSERT_TRUE(keeperRef);
    EXPECT_EQ(&keeperObject->scene(), &e.persistentScene());
    EXPECT_NE(e.findObject("Keeper/Part"), nullptr);
    EXPECT_EQ(e.find("Keeper"), keeperObject);
    EXPECT_FALSE(keeper->other);  // its reference into the old scene is empty, not dangling
    // One update in the step before the load and one in the frame of the load itself: surviving
    // costs no frame.
    EXPECT_EQ(keeper->updates, 2);
    // The old scene's routines stopped with it (their frames cleaned up); the survivor's go on.
    EXPECT_EQ(oldDestroyed, 1);
    // The old routine ticked in the step before the load. The scene change comes at the start of
    // the next frame, ahead of the routines, so it gets no second tick while the survivor's
    // reaches 2.
    EXPECT_EQ(oldTicks, 1);
    EXPECT_EQ(ticks, 2);
    e.step();
    EXPECT_EQ(ticks, 3);

    // Only root objects can survive on their own.
    GameObject& child = e.findObject("MapRoot")->createChild("Child");
    child.dontDestroyOnLoad();
    EXPECT_TRUE(e.log().contains("DontDestroyOnLoad only works for root GameObjects ('Child')"));
    EXPECT_EQ(&child.scene(), &e.activeScene());
}

TEST_F(SceneManagerTest, BackgroundLoadsReportProgressUntilDone) {
    scenes.loadScene("Menu");
    e.step();
    const auto op = scenes.loadSceneAsync("Quiz");
    float last = -1;
    int frames = 0;
    // The cap on frames keeps a load that does not finish from hanging the test; the assertion
    // after the loop then reports it.
    while (!op->isDone() && frames < 100) {
        EXPECT_LT(op->progress(), 0.9f);
        EXPECT_EQ(active(), "Menu");
        e.step();
        ++frames;
        // Compared only while the load is under way, when progress may stand still but not fall.
        // Starting `last` at -1 lets the first reading pass.
        if (!op->isDone()) {
            EXPECT_GE(op->progress(), last);
            last = op->progress();
        }
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_GT(frames, 1);
    EXPECT_FALSE(op->failed());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(active(), "Quiz");
    EXPECT_NE(e.findObject("QuizRoot"), nullptr);
}

TEST_F(SceneManagerTest, HeldActivationStopsAtNinetyPercent) {
    scenes.loadScene("Menu");
    e.step();
    const auto op = scenes.loadSceneAsync(1);
    // Set before the first step, so the load cannot finish early. It then waits at 0.9 for as long
    // as the flag is false, and the first frame after the release completes it.
    op->allowSceneActivation = false;
    e.runFrames(20);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(active(), "Menu");
    op->allowSceneActivation = true;
    e.step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(active(), "Map");
}

// Takes the shared_ptr by value: the coroutine frame then shares ownership, and the operation
// lives through the wait although the test keeps no copy.
Routine awaitLoad(std::shared_ptr<AsyncOperation> op, Engine& e, std::vector<std::string>& seen) {
    co_await op;
    seen.push_back("loaded " + e.activeScene().name());
}

TEST_F(SceneManagerTest, APersistentRoutineCanAwaitABackgroundLoad) {
    scenes.loadScene("Menu");
    e.step();
    GameObject& loader = e.activeScene().createObject("Loader");
    Resident& r = loader.addComponent<Resident>();
    // Needed for the wait to end: in the active scene the object would be destroyed by the load,
    // and its routine with it, before "loaded Quiz" could be written.
    loader.dontDestroyOnLoad();
    std::vector<std::string> seen;
    r.startRoutine(awaitLoad(scenes.loadSceneAsync("Quiz"), e, seen));
    e.runFrames(10);
    EXPECT_EQ(seen, (std::vector<std::string>{"loaded Quiz"}));
}

TEST_F(SceneManagerTest, ALoadAskedForDuringAFrameWaitsForTheNextOne) {
    struct Switcher : Component {
        void update() override {
            if (!asked) engine().scenes().loadScene("Quiz");
            asked = true;
            // Read in update, right after the request, so it shows that the scene does not change
            // under the code that asked for the load.
            sceneInLateUpdate = engine().activeScene().name();
        }
        bool asked = false;
        std::string sceneInLateUpdate;
    };
    GameObject& o = e.activeScene().createObject("Switcher");
    Switcher& s = o.addComponent<Switcher>();
    // Takes the object out of the scene that the load replaces. It lives on with `asked` set and
    // does not ask for Quiz again.
    o.dontDestroyOnLoad();
    e.step();
    EXPECT_EQ(s.sceneInLateUpdate, "");
    EXPECT_EQ(active(), "");
    e.step();
    EXPECT_EQ(active(), "Quiz");
}

TEST_F(SceneManagerTest, ABuilderThatFailsIsLoggedAndTheSceneStillChanges) {
    scenes.add("Broken", [](Scene& scene) {
        // Made before the throw and still found afterwards: what a builder has created so far
        // stays in the scene, with no rollback.
        scene.createObject("Half");
        throw MissingReference("missing reference to Canvas");
    });
    scenes.loadScene("Broken");
    e.step();
    EXPECT_EQ(active(), "Broken");
    EXPECT_NE(e.findObject("Half"), nullptr);
    EXPECT_TRUE(e.log().contains("Building scene 'Broken' failed: missing reference to Canvas"));
}

}  // namespace
}  // namespace engine
