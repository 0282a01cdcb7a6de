/*
 * Runs the game loop and owns the life of scenes, objects and components. step() drives one frame
 * in a fixed order, from pending scene loads through the update passes to the destroys at its end.
 * syncComponent turns changes of state into awake, onEnable and onDisable, and a BuildScope holds
 * it back until a tree is complete. The update passes share one list, which gets holes instead of
 * being shortened, and destroy requests wait in queues, so a hook may disable or destroy objects
 * while a loop is running.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ClassInstance.h"
#include "platform/io/Prefs.h"
#include "platform/io/Web.h"

namespace engine {

namespace {

// The standard out_of_range, as thrown by vector::at, gets the same label as the engine's own
// index error. Unlisted exceptions are named by their C++ type.
std::string errorKind(const std::exception& error) {
    if (dynamic_cast<const MissingReference*>(&error)) return "MissingReference";
    if (dynamic_cast<const IndexOutOfRange*>(&error) || dynamic_cast<const std::out_of_range*>(&error))
        return "IndexOutOfRange";
    if (dynamic_cast<const ScriptError*>(&error)) return "ScriptError";
    return typeName(typeid(error));
}

}  // namespace

void reportListenerFailure(const Object& owner, const std::exception& error) {
    if (auto* component = dynamic_cast<const Component*>(&owner))
        component->engine().reportFailure(*component, "listener", error);
    else if (auto* object = dynamic_cast<const GameObject*>(&owner))
        object->engine().reportFailure(*object, "listener", error);
}

Engine::Engine(EngineSettings s) : settings(s), randomValue(s.randomSeed) {
    timeValue.fixedDeltaTime = s.fixedDeltaTime;
    // The clock captures this and reads timeValue when called, so it follows the engine's time and
    // not a copy taken here.
    logValue.setClock([this] { return timeValue.time; });
    prefsValue = std::make_unique<MemoryPrefs>();
    webValue = std::make_unique<Web>();
    webValue->setSettleWait(s.webSettleWait);
    active = std::make_unique<Scene>(*this, "", -1);
    persistent = std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1);
}

Engine::~Engine() {
    // Hooks still see every service while the scenes are torn down.
    for (Scene* scene : {active.get(), persistent.get()}) {
        // By index, because an onDestroy hook may add a root and make the vector reallocate, which
        // would break an iterator.
        for (std::size_t i = 0; i < scene->roots.size(); ++i) tearDown(*scene->roots[i]);
        scene->roots.clear();
    }
    startQueue.clear();
    updates.clear();
    // The systems list holds raw pointers, so it is emptied before the services that may own those
    // systems are released.
    systems.clear();
    services.clear();
    // The class-wide instances pointed into this engine's scenes.
    resetClassInstances();
}

void Engine::setPrefs(std::unique_ptr<Prefs> prefs) { prefsValue = std::move(prefs); }

void* Engine::serviceSlot(std::type_index type) const {
    for (const auto& entry : services)
        if (entry.type == type) return entry.service.get();
    return nullptr;
}

// Keeps one service per type: a second of the same type takes over the first one's entry, while
// its system goes to the end of the running order.
void Engine::addService(std::type_index type, std::shared_ptr<void> service, EngineSystem* system) {
    for (auto& entry : services)
        if (entry.type == type) {
            std::erase_if(systems, [&](EngineSystem* s) { return static_cast<void*>(s) == entry.service.get(); });
            entry.service = std::move(service);
            if (system) systems.push_back(system);
            return;
        }
    services.push_back({type, std::move(service)});
    if (system) systems.push_back(system);
}

// ---- lifecycle ---------------------------------------------------------------------------------

Engine::BuildScope::BuildScope(Engine& owner) : engine(owner) { ++engine.buildDepth; }

Engine::BuildScope::~BuildScope() {
    // Only the outermost scope wakes anything. An instantiate inside a scene build takes the depth
    // from 1 to 2 and back to 1, so its objects wait until the scene's own scope reaches 0.
    if (--engine.buildDepth > 0) return;
    // Wake everything built in the scope, in the order the trees were made. The roots are taken
    // first: an awake may move its object (dontDestroyOnLoad, setParent), which would shift the
    // lists under the loop and skip the next root. Destroys are deferred, so the pointers hold.
    std::vector<GameObject*> roots = engine.roots();
    // Roots that were awake already are visited too, which is harmless: syncComponent acts only
    // where the state has changed.
    for (GameObject* root : roots) engine.syncTree(*root);
}

void Engine::syncTree(GameObject& object) {
    if (buildDepth > 0) return;
    // An object's own components come before its children, so a parent's awake runs ahead of
    // theirs. The size is read afresh each round because awake may add components.
    for (std::size_t i = 0; i < object.components.size(); ++i) syncComponent(*object.components[i]);
    // A child may leave in its awake (setParent): then the next sibling has slid into its place.
    for (std::size_t i = 0; i < object.children.size();) {
        GameObject* child = object.children[i].get();
        syncTree(*child);
        if (i < object.children.size() && object.children[i].get() == child) ++i;
    }
}

// Brings a component in line with its object and its enabled flag. It can be called at any time
// and again from inside a hook; awoken and on record what has been done, so awake runs once and
// onEnable and onDisable alternate.
void Engine::syncComponent(Component& c) {
    if (buildDepth > 0 || c.destroying) return;
    GameObject& object = *c.owner;
    if (object.hierarchyActive && !c.awoken) {
        // Set before the hook: if awake calls setEnabled, the nested sync must not run awake
        // again.
        c.awoken = true;
        guard(c, "awake", [&] { c.awake(); });
        if (c.destroying) return;
    }
    // Worked out after awake, which may have disabled the component or deactivated the object;
    // onEnable is then skipped.
    const bool shouldBeOn = object.hierarchyActive && c.enabledFlag && !object.destroying;
    if (shouldBeOn && !c.on) {
        // Also set before its hook, so that disabling itself within onEnable is seen as going off
        // and gets its onDisable.
        c.on = true;
        addToUpdates(c);
        // A component switched off and on before its start is queued twice; runStarts drops the
        // extra entry.
        if (!c.started) startQueue.emplace_back(c);
        guard(c, "onEnable", [&] { c.onEnable(); });
    } else if (!shouldBeOn && c.on) {
        c.on = false;
        removeFromUpdates(c);
        guard(c, "onDisable", [&] { c.onDisable(); });
    }
    // Merely disabling the component leaves its routines running; only an inactive object stops
    // them.
    if (!object.hierarchyActive && c.routineCount > 0) schedulerValue.stopOnDeactivation(c);
}

void Engine::addToUpdates(Component& c) {
    c.updateSlot = static_cast<std::int32_t>(updates.size());
    updates.push_back(&c);
}

void Engine::removeFromUpdates(Component& c) {
    if (c.updateSlot < 0) return;
    // Leaves a hole instead of erasing, because a running pass walks this list by index and the
    // other components' slots must stay right.
    updates[static_cast<std::size_t>(c.updateSlot)] = nullptr;
    c.updateSlot = -1;
    updatesDirty = true;
}

void Engine::compactUpdates() {
    // While a pass is running the holes stay, and updatesDirty keeps the request for a later call.
    if (!updatesDirty || updateDepth > 0) return;
    std::size_t kept = 0;
    // Closes the holes in place and keeps the order: A, hole, C becomes A, C, and C's slot goes
    // from 2 to 1.
    for (Component* c : updates)
        if (c) {
            c->updateSlot = static_cast<std::int32_t>(kept);
            updates[kept++] = c;
        }
    updates.resize(kept);
    updatesDirty = false;
}

void Engine::runStarts() {
    while (!startQueue.empty()) {
        // Swapping lets a start hook enable further components without changing the list being
        // walked. They land in startQueue and the outer loop starts them in the same frame.
        startBatch.swap(startQueue);
        for (const Ref<Component>& ref : startBatch) {
            Component* c = ref.get();
            // Skips destroyed components, repeated entries and those switched off since. The last
            // are queued again when they come back on, as started is still false.
            if (!c || c->started || !c->on || c->destroying) continue;
            c->started = true;
            guard(*c, "start", [&] { c->start(); });
        }
        startBatch.clear();
    }
}

// ---- destruction -------------------------------------------------------------------------------

void Engine::destroy(GameObject& object, float delaySeconds) {
    if (object.destroying) return;
    if (delaySeconds > 0) {
        // The object is not marked yet, so an immediate destroy can still overtake the delayed
        // one.
        delayedDestroys.push_back({Ref<GameObject>(object), timeValue.time + delaySeconds});
        return;
    }
    // Marked at once so that repeated requests are ignored, but the object itself lives until
    // flushDestroys.
    object.destroying = true;
    destroyQueue.emplace_back(object);
}

void Engine::destroy(Component& component) {
    if (component.destroying) return;
    // The component is not marked here and keeps working until the flush. If it is queued twice,
    // the second Ref is empty by the time it is reached.
    componentDestroyQueue.emplace_back(component);
}

void Engine::tearDownComponent(Component& c) {
    // Already torn down: this keeps onDisable and onDestroy from running a second time.
    if (c.destroying && !c.on && c.updateSlot < 0 && !c.awoken) return;
    const bool wasAwoken = c.awoken;
    if (c.on) {
        c.on = false;
        removeFromUpdates(c);
        guard(c, "onDisable", [&] { c.onDisable(); });
    }
    c.destroying = true;
    c.awoken = false;
    if (wasAwoken) guard(c, "onDestroy", [&] { c.onDestroy(); });
    // Checked after onDestroy, so routines and delayed calls begun in that hook are stopped as
    // well.
    if (c.routineCount) schedulerValue.stopAll(c);
    if (c.invokeCount) schedulerValue.cancelAllInvokes(c);
}

void Engine::tearDown(GameObject& object) {
    object.destroying = true;
    // Children first, so a parent's onDestroy runs after theirs. Nothing is freed here; the caller
    // releases the objects.
    for (std::size_t i = 0; i < object.children.size(); ++i) tearDown(*object.children[i]);
    for (std::size_t i = 0; i < object.components.size(); ++i) tearDownComponent(*object.components[i]);
}

void Engine::destroyNow(GameObject& object) {
    tearDown(object);
    // Detached only after the teardown, so the hooks still find the object in its place in the
    // tree.
    std::unique_ptr<GameObject> gone = object.detach();
    gone.reset();
}

void Engine::flushDestroys() {
    for (std::size_t i = 0; i < delayedDestroys.size();) {
        if (!delayedDestroys[i].object) {
            delayedDestroys.erase(delayedDestroys.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (delayedDestroys[i].due <= timeValue.time + 1e-5) {  // float delays, as in Routine.cpp
            // The reference is taken before the entry is erased; destroy then queues the object
            // for the loop below, in this same flush.
            GameObject& o = *delayedDestroys[i].object;
            delayedDestroys.erase(delayedDestroys.begin() + static_cast<std::ptrdiff_t>(i));
            destroy(o);
        } else {
            ++i;
        }
    }
    // Repeats until both queues are empty, since onDisable and onDestroy may ask for more
    // destroys. Swapping each queue out keeps those requests off the list being walked.
    while (!destroyQueue.empty() || !componentDestroyQueue.empty()) {
        std::vector<Ref<Component>> components;
        components.swap(componentDestroyQueue);
        for (const auto& ref : components) {
            Component* c = ref.get();
            if (!c) continue;
            tearDownComponent(*c);
            auto& list = c->owner->components;
            // Erasing the unique_ptr frees the component, so c must not be used after this.
            std::erase_if(list, [&](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        std::vector<Ref<GameObject>> objects;
        objects.swap(destroyQueue);
        // The Ref is empty if the object already went with its parent.
        for (const auto& ref : objects)
            if (GameObject* o = ref.get()) destroyNow(*o);
    }
}

void Engine::dontDestroyOnLoad(GameObject& object) {
    if (object.parentObject) {
        logValue.warning("DontDestroyOnLoad only works for root GameObjects ('" + object.name() + "')");
        return;
    }
    if (object.ownerScene == persistent.get()) return;
    std::unique_ptr<GameObject> self = object.detach();
    if (!self) return;
    // The whole tree changes scene, not just its root. It then survives replaceScene, which clears
    // only the active scene's roots.
    self->forEachInTree([&](GameObject& o) { o.ownerScene = persistent.get(); });
    persistent->roots.push_back(std::move(self));
}

// ---- scenes and lookups ------------------------------------------------------------------------

void Engine::replaceScene(std::string name, int buildIndex, const SceneBuilder& builder) {
    // The old scene is torn down whole before its roots are freed, so each hook can still reach
    // objects in the other trees.
    for (std::size_t i = 0; i < active->roots.size(); ++i) tearDown(*active->roots[i]);
    active->roots.clear();
    compactUpdates();
    active = std::make_unique<Scene>(*this, std::move(name), buildIndex);
    {
        // This scope closes before sceneChanged and sceneLoaded, so their listeners meet objects
        // that are already awake. If the builder throws, whatever it had built is kept and woken.
        BuildScope scope(*this);
        try {
            if (builder) builder(*active);
        } catch (const std::exception& error) {
            logValue.error("Building scene '" + active->name() + "' failed: " + error.what());
        }
    }
    systemsDo(&EngineSystem::sceneChanged);
    sceneLoaded.raise(*active);
}

std::vector<GameObject*> Engine::roots() const {
    std::vector<GameObject*> all;
    // The active scene comes first, so name lookups prefer its objects to persistent ones.
    for (const Scene* scene : {active.get(), persistent.get()})
        for (const auto& root : scene->roots) all.push_back(root.get());
    return all;
}

namespace {

GameObject* findActiveByName(GameObject& object, std::string_view name) {
    // An inactive object ends the search of its whole branch, as nothing below it can be active.
    if (!object.activeInHierarchy()) return nullptr;
    if (object.name() == name) return &object;
    for (std::size_t i = 0; i < object.childCount(); ++i)
        if (GameObject* found = findActiveByName(object.child(i), name)) return found;
    return nullptr;
}

GameObject* findAnyByName(GameObject& object, std::string_view name) {
    if (object.name() == name) return &object;
    for (std::size_t i = 0; i < object.childCount(); ++i)
        if (GameObject* found = findAnyByName(object.child(i), name)) return found;
    return nullptr;
}

}  // namespace

GameObject* Engine::find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        GameObject* found = findObject(nameOrPath);
        // Only the first match of a path is tested; if it is inactive the result is null.
        return found && found->activeInHierarchy() ? found : nullptr;
    }
    for (GameObject* root : roots())
        if (GameObject* found = findActiveByName(*root, nameOrPath)) return found;
    return nullptr;
}

GameObject* Engine::findObject(std::string_view path) const {
    // For "//Canvas/Panel", rest is "Canvas/Panel" and slash is 6: the first object named Canvas
    // at whatever depth is taken, active or not, and "Panel" is looked up from it. With no second
    // part, the named object itself is returned.
    if (path.starts_with("//")) {
        const std::string_view rest = path.substr(2);
        const std::size_t slash = rest.find('/');
        const std::string_view name = rest.substr(0, slash);
        for (GameObject* root : roots())
            if (GameObject* found = findAnyByName(*root, name))
                return slash == std::string_view::npos ? found : found->find(rest.substr(slash + 1));
        return nullptr;
    }
    if (path.starts_with("/")) path.remove_prefix(1);
    for (const Scene* scene : {active.get(), persistent.get()})
        if (GameObject* found = scene->find(path)) return found;
    return nullptr;
}

std::vector<GameObject*> Engine::findWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    for (GameObject* root : roots())
        root->forEachInTree([&](GameObject& o) {
            if (o.activeInHierarchy() && o.compareTag(tag)) found.push_back(&o);
        });
    return found;
}

GameObject& Engine::instantiate(const Prefab& prefab, GameObject* parent) {
    // Holds back awake until the build function has finished, or until an enclosing scope ends. A
    // build that throws is logged and the partly built object is still returned.
    BuildScope scope(*this);
    GameObject& object =
        parent ? parent->createChild(prefab.name + "(Clone)") : active->createObject(prefab.name + "(Clone)");
    try {
        if (prefab.build) prefab.build(object);
    } catch (const std::exception& error) {
        logValue.error("Instantiating '" + prefab.name + "' failed: " + error.what());
    }
    return object;
}

// ---- failures ----------------------------------------------------------------------------------

void Engine::reportFailure(const Component& who, std::string_view where, const std::exception& error) {
    const std::string path = who.owner ? who.owner->path() : std::string("?");
    logValue.error(errorKind(error) + " in " + std::string(who.className()) + "." + std::string(where) + " on '" +
                   path + "': " + error.what());
}

void Engine::reportFailure(const GameObject& who, std::string_view where, const std::exception& error) {
    logValue.error(errorKind(error) + " in " + std::string(where) + " on '" + who.path() + "': " + error.what());
}

// ---- the frame ---------------------------------------------------------------------------------

void Engine::systemsDo(void (EngineSystem::*hook)()) {
    for (std::size_t i = 0; i < systems.size(); ++i) {
        // Caught for each system separately, so one that throws does not keep the rest from
        // running.
        try {
            (systems[i]->*hook)();
        } catch (const std::exception& error) {
            logValue.error(errorKind(error) + " in engine system: " + error.what());
        }
    }
}

// Components that come on during the pass wait for the next one (the count is taken first); those
// that go off leave a hole that compactUpdates closes after the pass.
void Engine::updatePass(std::uint8_t wanted, std::string_view where, void (Component::*hook)()) {
    compactUpdates();
    ++updateDepth;
    for (std::size_t i = 0, count = updates.size(); i < count; ++i) {
        Component* c = updates[i];
        // A component enabled after the start step is on the list but not started, so it is passed
        // over until its start has run.
        if (c && c->started && (c->wants & wanted)) guard(*c, where, [c, hook] { (c->*hook)(); });
    }
    --updateDepth;
}

void Engine::step() { step(settings.frameTime); }

void Engine::step(double deltaTime) {
    // The clock moves before anything else, so every phase of the frame sees the same new time.
    timeValue.frameCount += 1;
    timeValue.deltaTime = static_cast<float>(deltaTime);
    timeValue.time += deltaTime;

    // 1. scene loads
    sceneManager.applyPending();
    // 2. input, web, platform reports
    inputValue.snapshot();
    webValue->poll(timeValue.time);
    systemsDo(&EngineSystem::beginFrame);
    // 3. start
    runStarts();
    // 4. fixed steps
    fixedAccumulator += deltaTime;
    // fixedDeltaTime is a float: 1/60.f is longer than a 1/60 s frame by 1.3e-9 s, so compare with
    // a tolerance and never carry a debt, or a fixed step equal to the frame would skip frames.
    for (int steps = 0; fixedAccumulator >= timeValue.fixedDeltaTime - 1e-5 && steps < 8; ++steps) {
        // With a fixed step of 0.02 s, a 0.05 s frame goes 0.05, 0.03, 0.01: two steps run and
        // 0.01 is carried to the next frame.
        fixedAccumulator = std::max(0.0, fixedAccumulator - timeValue.fixedDeltaTime);
        systemsDo(&EngineSystem::fixedStep);
        updatePass(Component::WantsFixedUpdate, "fixedUpdate", &Component::fixedUpdate);
    }
    // Drops the backlog after the limit of 8 steps. A 1 s frame at 0.02 s uses 0.16, and the other
    // 0.84 is discarded instead of burdening the next frames.
    if (fixedAccumulator > timeValue.fixedDeltaTime) fixedAccumulator = 0;
    // 5. update
    updatePass(Component::WantsUpdate, "update", &Component::update);
    systemsDo(&EngineSystem::afterUpdate);
    // 6. delayed calls and routines
    schedulerValue.runDelayedCalls();
    schedulerValue.resumeWaiting();
    // 7. lateUpdate
    updatePass(Component::WantsLateUpdate, "lateUpdate", &Component::lateUpdate);
    // 8. interface pass
    updatePass(Component::WantsGUI, "onGUI", &Component::onGUI);
    systemsDo(&EngineSystem::interfacePass);
    systemsDo(&EngineSystem::drawFrame);
    // 9. end of frame
    schedulerValue.resumeEndOfFrame();
    // 10. destroys
    flushDestroys();
    // Closes the holes left by this frame's disables and destroys.
    compactUpdates();
}

void Engine::runFrames(int frames) {
    for (int i = 0; i < frames; ++i) step();
}

void Engine::runFor(double seconds) {
    // Rounds up to whole frames: at 1/60 s, 0.51 s gives 30.6 and so 31 frames. Taking off 1e-6
    // keeps a quotient such as 30.000000001 at 30.
    const int frames = static_cast<int>(std::ceil(seconds / settings.frameTime - 1e-6));
    runFrames(frames);
}

}  // namespace engine
