#pragma once
// Engine: owns the clock, the scenes, the services and the frame loop.
//
// One frame (step()), in order:
//   1. pending scene load                   6. delayed calls, then routines waiting for a frame,
//   2. input snapshot, web poll, systems'      for time or for a condition
//      beginFrame (tracker reports, ...)    7. lateUpdate
//   3. start of what became active          8. interface pass: onGUI, systems' interfacePass
//   4. fixed steps: systems' fixedStep,        (layout, pointer events), then systems'
//      fixedUpdate                             drawFrame (the frame is drawn when drawing is on)
//                                           9. routines waiting for the end of the frame
//   5. update, systems' afterUpdate        10. deferred destroys
//
// Services are created on first use: engine.service<T>() (T constructible from Engine& or by
// default); a service that derives from EngineSystem also gets the frame hooks above.

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Time.h"

namespace engine {

class Prefs;
class Web;

// A part of the engine with frame hooks (see the frame order above).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void beginFrame() {}
    virtual void fixedStep() {}
    virtual void afterUpdate() {}
    virtual void interfacePass() {}
    // After the interface pass, before the routines that wait for the end of the frame.
    virtual void drawFrame() {}
    virtual void sceneChanged() {}
};

struct EngineSettings {
    double frameTime = 1.0 / 60.0;  // seconds per step()
    float fixedDeltaTime = 0.02f;
    std::uint64_t randomSeed = 12345;
    double webSettleWait = 0;  // see Web::setSettleWait
};

class Engine {
public:
    explicit Engine(EngineSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Services.
    Log& log() { return logValue; }
    Time& time() { return timeValue; }
    const Time& time() const { return timeValue; }
    Input& input() { return inputValue; }
    SceneManager& scenes() { return sceneManager; }
    Application& application() { return app; }
    Random& random() { return randomValue; }
    Scheduler& scheduler() { return schedulerValue; }
    Prefs& prefs() { return *prefsValue; }
    void setPrefs(std::unique_ptr<Prefs> prefs);
    Web& web() { return *webValue; }

    template <class T>
    T& service();
    template <class T>
    T* findService() const;
    template <class T>
    T& setService(std::unique_ptr<T> service);

    // Frames.
    void step();                  // one frame of frameTime()
    void step(double deltaTime);  // one frame of the given length
    void runFrames(int frames);
    void runFor(double seconds);  // whole frames until at least `seconds` have passed
    double frameTime() const { return settings.frameTime; }
    // Wall seconds a frame may wait for work of other threads that the last frame began (web
    // answers, gallery writes, finished recordings), so that scripted runs repeat; 0: never wait.
    double settleWait() const { return settings.webSettleWait; }
    void setFrameTime(double seconds) { settings.frameTime = seconds; }
    std::int64_t frameCount() const { return timeValue.frameCount; }

    // Scenes and objects.
    Scene& activeScene() { return *active; }
    Scene& persistentScene() { return *persistent; }
    // The first active object with this name, or at this path ("a/b"), in the loaded scenes.
    GameObject* find(std::string_view nameOrPath) const;
    // An object by path, inactive ones included: "Root/a/b" from a root, "//name" by name anywhere.
    GameObject* findObject(std::string_view path) const;
    std::vector<GameObject*> findWithTag(std::string_view tag) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
    // Every loaded root object (active scene first, then the persistent ones).
    std::vector<GameObject*> roots() const;

    // A new object built by the template, under `parent` (or a root of the active scene).
    GameObject& instantiate(const Prefab& prefab, GameObject* parent = nullptr);
    void destroy(GameObject& object, float delaySeconds = 0);
    void destroy(Component& component);
    void dontDestroyOnLoad(GameObject& object);

    // While a BuildScope is open, awake/onEnable wait; they run for the whole tree when the
    // outermost scope closes (a scene build, a prefab, a hand-built test fixture).
    class BuildScope {
    public:
        explicit BuildScope(Engine& engine);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Engine& engine;
    };
    bool building() const { return buildDepth > 0; }

    // Runs `call` and logs any error in `who`'s name ("<Error> in Class.where on 'path': what").
    template <class F>
    bool guard(const Component& who, std::string_view where, F&& call);
    void reportFailure(const Component& who, std::string_view where, const std::exception& error);
    void reportFailure(const GameObject& who, std::string_view where, const std::exception& error);

    // Raised after a scene has been built and woken (the runner's "scene NAME" line).
    Event<Engine, Scene&> sceneLoaded;

    // Every component that is on now (enabled on an active object), in no particular order. An
    // entry may be null while a pass is under way (a component that went off during it).
    std::span<Component* const> liveComponents() const { return updates; }

private:
    // Lifecycle plumbing: GameObject and Component report activation changes, the SceneManager
    // swaps the active scene.
    friend class Component;
    friend class GameObject;
    friend class SceneManager;
    void syncTree(GameObject& object);
    void syncComponent(Component& component);
    void replaceScene(std::string name, int buildIndex, const SceneBuilder& builder);
    // One pass over the components that are on and started and want `hook`, each call guarded.
    void updatePass(std::uint8_t wanted, std::string_view where, void (Component::*hook)());

    void runStarts();
    void flushDestroys();
    void destroyNow(GameObject& object);
    void tearDown(GameObject& object);
    void tearDownComponent(Component& component);
    void addToUpdates(Component& component);
    void removeFromUpdates(Component& component);
    void compactUpdates();
    void systemsDo(void (EngineSystem::*hook)());
    void* serviceSlot(std::type_index type) const;
    void addService(std::type_index type, std::shared_ptr<void> service, EngineSystem* system);

    EngineSettings settings;
    Log logValue;
    Time timeValue;
    Input inputValue;
    Application app;
    Random randomValue;
    Scheduler schedulerValue{*this};
    SceneManager sceneManager{*this};
    std::unique_ptr<Prefs> prefsValue;
    std::unique_ptr<Web> webValue;
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;

    std::vector<Component*> updates;  // components that are on, in the order they came on
    bool updatesDirty = false;
    int updateDepth = 0;
    std::vector<Ref<Component>> startQueue;
    std::vector<Ref<Component>> startBatch;
    std::vector<Ref<GameObject>> destroyQueue;
    std::vector<Ref<Component>> componentDestroyQueue;
    struct DelayedDestroy {
        Ref<GameObject> object;
        double due;
    };
    std::vector<DelayedDestroy> delayedDestroys;
    int buildDepth = 0;
    double fixedAccumulator = 0;

    struct ServiceEntry {
        std::type_index type;
        std::shared_ptr<void> service;
    };
    std::vector<ServiceEntry> services;
    std::vector<EngineSystem*> systems;
};

// ---- templates ---------------------------------------------------------------------------------

template <class T>
T* Engine::findService() const {
    return static_cast<T*>(serviceSlot(std::type_index(typeid(T))));
}

template <class T>
T& Engine::setService(std::unique_ptr<T> service) {
    T& ref = *service;
    EngineSystem* system = nullptr;
    if constexpr (std::is_base_of_v<EngineSystem, T>) system = &ref;
    addService(std::type_index(typeid(T)), std::shared_ptr<void>(std::move(service)), system);
    return ref;
}

template <class T>
T& Engine::service() {
    if (T* existing = findService<T>()) return *existing;
    if constexpr (std::is_constructible_v<T, Engine&>)
        return setService(std::make_unique<T>(*this));
    else
        return setService(std::make_unique<T>());
}

template <class T>
T* Engine::findObjectOfType(bool includeInactive) const {
    for (GameObject* root : roots())
        if (T* found = root->getComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
}

template <class T>
std::vector<T*> Engine::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> found;
    for (GameObject* root : roots())
        for (T* t : root->getComponentsInChildren<T>(includeInactive)) found.push_back(t);
    return found;
}

template <class F>
bool Engine::guard(const Component& who, std::string_view where, F&& call) {
    try {
        call();
        return true;
    } catch (const std::exception& error) {
        reportFailure(who, where, error);
        return false;
    } catch (...) {
        reportFailure(who, where, ScriptError("unknown error"));
        return false;
    }
}

}  // namespace engine
