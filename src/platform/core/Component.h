#pragma once
// Component: behaviour attached to a GameObject.
//
// Lifecycle (each hook is called by the engine, guarded: a hook that throws is logged in the
// component's name and the rest of the frame carries on):
//   awake       once, when the object is first active in the hierarchy ("when created"); runs even
//               while the component itself is disabled. Inside a scene build or a prefab
//               instantiation it waits until the whole tree has been built and wired.
//   onEnable    every time the component becomes enabled on an active object.
//   start       once, before the component's first update ("when it starts"), at the start-up
//               step of the frame after it was enabled (the same frame for a scene just loaded).
//   fixedUpdate each fixed step; update each frame; lateUpdate after every ordinary update of the
//               frame; onGUI in the frame's interface pass.
//   onDisable   when disabled, deactivated, or before being destroyed.
//   onDestroy   once, when destroyed (deferred to the end of the frame), if awake ran.
// Routines started here stop when the object is deactivated or destroyed and with its scene;
// delayed calls stop when it is destroyed.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Engine;
class Log;
class Input;
class Collider;
class Routine;
class ActionTable;
struct Time;

// One pointer event delivered to a component (click, press, drag, drop).
struct PointerEvent {
    Vector2 position;         // screen pixels, origin bottom left
    Vector2 delta;            // movement since the previous event of this drag
    Vector2 pressPosition;    // where the press began
    int pointerId = 0;        // finger id, or -1 for the mouse
    Ref<GameObject> pressed;  // the object that received the press
    Ref<GameObject> dragged;  // the object being dragged (for drop)
};

class Component;

// The identity of a C++ class for component lookups: one per class, made on first use by
// componentTypeOf<T>(). Every component records the type it was added as, so a lookup compares
// two of these instead of casting. Whether one type derives from another is found out by a cast
// the first time a pair of types meets and is kept in a small table of the derived type, so a
// lookup through a base class (Collider for a BoxCollider) is a table read from then on.
// Like the rest of the object model, lookups are for the main thread only.
class ComponentType {
public:
    ComponentType();
    ComponentType(const ComponentType&) = delete;
    ComponentType& operator=(const ComponentType&) = delete;

    std::uint32_t id() const { return number; }

    // Whether an object of this (most derived) type is also a `base`; `probe` tells it by casting
    // `sample` (an object of this type) the first time this pair is asked.
    bool derivesFrom(const ComponentType& base, bool (*probe)(const Component&), const Component& sample) const {
        if (&base == this) return true;
        if (base.number < relation.size() && relation[base.number] != Unknown) return relation[base.number] == Yes;
        return learn(base, probe, sample);
    }

private:
    enum Relation : std::uint8_t { Unknown, No, Yes };
    bool learn(const ComponentType& base, bool (*probe)(const Component&), const Component& sample) const;

    std::uint32_t number;
    mutable std::vector<std::uint8_t> relation;  // by the other type's id
};

template <class T>
const ComponentType& componentTypeOf() {
    static const ComponentType type;
    return type;
}

// Handle of a started routine, for stopRoutine.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *owner; }
    Transform& transform() const;
    Engine& engine() const;
    const std::string& name() const;  // the object's name

    bool enabled() const { return enabledFlag; }
    void setEnabled(bool value);
    bool isActiveAndEnabled() const;

    // Class name as registered with ENGINE_COMPONENT (else the C++ type name).
    virtual std::string_view className() const;
    // The public actions this class registered (empty table when none).
    virtual const ActionTable& actions() const;

    template <class T>
    T* getComponent() const;

    // This component as a T (a base class, or an interface it mixes in); nullptr when it is not
    // one. Compares type ids; casts only the first time a pair of classes meets.
    template <class T>
    T* as();
    template <class T>
    const T* as() const {
        return const_cast<Component*>(this)->as<T>();
    }
    // The type it was added as (nullptr for a component not made by GameObject::addComponent).
    const ComponentType* componentType() const { return type; }

    // Routines (see Routine.h). The routine starts at once and runs up to its first wait.
    RoutineHandle startRoutine(Routine routine, std::string name = {});
    void stopRoutine(RoutineHandle handle);
    void stopRoutine(std::string_view name);
    void stopAllRoutines();
    bool isRunning(RoutineHandle handle) const;

    // Delayed calls by name.
    void invoke(std::string name, float delaySeconds, std::function<void()> call);
    void cancelInvoke(std::string_view name);
    void cancelInvoke();
    bool isInvoking(std::string_view name) const;
    bool isInvoking() const;

    // Shortcuts to the engine's services.
    Log& log() const;
    const Time& time() const;
    Input& input() const;

    // Hooks (called by the engine; see the lifecycle above).
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() { wants = static_cast<std::uint8_t>(wants & ~WantsUpdate); }
    virtual void lateUpdate() { wants = static_cast<std::uint8_t>(wants & ~WantsLateUpdate); }
    virtual void fixedUpdate() { wants = static_cast<std::uint8_t>(wants & ~WantsFixedUpdate); }
    virtual void onGUI() { wants = static_cast<std::uint8_t>(wants & ~WantsGUI); }
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Input and physics events, routed by the engine's interface and physics passes.
    virtual void onPointerClick(const PointerEvent&) {}
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    virtual void onBeginDrag(const PointerEvent&) {}
    virtual void onDrag(const PointerEvent&) {}
    virtual void onEndDrag(const PointerEvent&) {}
    virtual void onDrop(const PointerEvent&) {}
    // True for components that take the pointer events above: the interface's event routing sends
    // a pointer's events to the first object, from the hit upwards, that has such a component.
    virtual bool receivesPointerEvents() const { return false; }
    // True for components that take onDrop: a drop goes to the first object, from the hit upwards,
    // with such a component (so a letter lying in a slot hands the drop on to its slot).
    virtual bool receivesDrops() const { return receivesPointerEvents(); }
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onMouseDown() {}

    // Which per-frame hooks still need calling. The base hooks clear their bit the first time
    // they run, so components that do not override a hook cost nothing after one frame.
    enum Wants : std::uint8_t {
        WantsUpdate = 1,
        WantsLateUpdate = 2,
        WantsFixedUpdate = 4,
        WantsGUI = 8,
    };

private:
    friend class GameObject;
    friend class Engine;
    friend class Scheduler;

    GameObject* owner = nullptr;
    const ComponentType* type = nullptr;
    bool enabledFlag = true;
    bool awoken = false;
    bool on = false;  // onEnable has run without a matching onDisable
    bool started = false;
    bool destroying = false;
    std::uint8_t wants = WantsUpdate | WantsLateUpdate | WantsFixedUpdate | WantsGUI;
    std::int32_t updateSlot = -1;  // index in the engine's update list while on
    std::uint32_t routineCount = 0;
    std::uint32_t invokeCount = 0;
    mutable std::string fallbackName;
};

template <class T>
T* Component::as() {
    using Want = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<Want, Component>) {
        return this;
    } else {
        constexpr bool direct = std::is_base_of_v<Component, Want> && requires(Component * c) {
            static_cast<Want*>(c);
        };
        const ComponentType& want = componentTypeOf<Want>();
        if (type == &want) {
            if constexpr (direct)
                return static_cast<Want*>(this);
            else
                return dynamic_cast<Want*>(this);
        }
        if (!type) return dynamic_cast<Want*>(this);
        if (!type->derivesFrom(
                want, [](const Component& c) { return dynamic_cast<const Want*>(&c) != nullptr; }, *this))
            return nullptr;
        if constexpr (direct)
            return static_cast<Want*>(this);
        else
            return dynamic_cast<Want*>(this);
    }
}

}  // namespace engine
