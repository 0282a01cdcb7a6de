#pragma once
// Physics: ray casts against the colliders of the loaded scenes, trigger volumes and taps on
// colliders (engine.service<Physics>()).
//
//   raycast        the nearest collider the ray meets within maxDistance (enabled colliders on
//                  active objects only; triggers included unless queriesHitTriggers is off);
//                  it allocates nothing. raycastAll gives every hit, nearest first.
//   triggers       in each fixed step, every pair of overlapping colliders of which at least one
//                  is a trigger is a contact. A new contact raises onTriggerEnter(other) on the
//                  active, enabled components of both objects; a contact that ends raises
//                  onTriggerExit(other) the same way. A contact also ends, at once, when one of
//                  its colliders is disabled, deactivated or destroyed. Colliders on the same
//                  object do not touch each other.
//   taps           when mouse button 0 (or finger 0) goes down, a ray from the main camera
//                  through the pointer picks the nearest collider and its object's components get
//                  onMouseDown().

#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/world/Collider.h"

namespace engine {

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;
    float distance = 0;

    GameObject& gameObject() const { return collider->gameObject(); }
};

class Physics : public EngineSystem {
public:
    static constexpr float infinity = std::numeric_limits<float>::infinity();
    static constexpr int allLayers = -1;

    explicit Physics(Engine& owner) : engine(owner) {}

    // Ray casts also hit triggers while this is on.
    bool queriesHitTriggers = true;

    // The nearest hit within maxDistance; the direction need not be of unit length (a zero
    // direction hits nothing). layerMask: bit n selects objects on layer n.
    std::optional<RaycastHit> raycast(Vector3 origin, Vector3 direction, float maxDistance = infinity,
                                      int layerMask = allLayers) const;
    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance = infinity, int layerMask = allLayers) const;
    // Every hit within maxDistance, nearest first.
    std::vector<RaycastHit> raycastAll(Vector3 origin, Vector3 direction, float maxDistance = infinity,
                                       int layerMask = allLayers) const;

    // Colliders taking part now, in the order they came on.
    std::vector<Collider*> colliders() const;
    // Current trigger contacts of a collider.
    std::vector<Collider*> contactsOf(const Collider& collider) const;

    // Called by Collider::onEnable / onDisable.
    void add(Collider& collider);
    void remove(Collider& collider);

    void beginFrame() override;
    void fixedStep() override;

private:
    // A pair in touch; a side that has heard the enter also hears the exit (and only then).
    struct Contact {
        Ref<Collider> a;
        Ref<Collider> b;
        bool aKnows = false;
        bool bKnows = false;
    };

    bool candidate(const Collider* c, int layerMask) const;
    void deliver(Collider& self, Collider& other, bool enter);
    void deliverExit(const Contact& contact);
    Contact* findContact(const Collider* a, const Collider* b);

    Engine& engine;
    std::vector<Ref<Collider>> registered;
    std::vector<Contact> contacts;
    // The fixed step's working lists, kept between steps so a step allocates nothing.
    std::vector<Collider*> stepLive;
    std::vector<Contact> stepNow;
    std::vector<std::pair<Collider*, Collider*>> stepFresh;
    std::vector<Contact> stepEnded;
};

}  // namespace engine
