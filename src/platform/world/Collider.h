#pragma once
// Colliders: the shapes that ray casts hit and that trigger volumes are made of.
//
//   BoxCollider     a box of `size` around `center` (both in the object's local space).
//   SphereCollider  a sphere of `radius` around `center`; the radius grows with the largest of the
//                   object's world scale axes.
//
// Shapes follow the object's world position, rotation and scale. A collider takes part in ray
// casts and trigger tests while it is enabled on an active object (it registers itself with the
// Physics service; see Physics.h). A ray that starts inside a shape does not hit that shape.

#include <cstdint>
#include <optional>

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

// A half line: origin plus distance times a unit direction.
struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};

    Vector3 getPoint(float distance) const { return origin + direction * distance; }
};

// Where a ray meets a shape.
struct RayIntersection {
    float distance = 0;
    Vector3 normal;  // outward surface normal at the hit point (world)
};

// A box in world space: centre, three unit axes and the half size along each.
struct OrientedBox {
    Vector3 center;
    Vector3 axes[3]{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vector3 halfExtents;
};

class Collider : public Component {
    ENGINE_COMPONENT(Collider)

public:
    // A trigger is a volume: rays can still hit it, and overlaps raise onTriggerEnter/Exit.
    bool isTrigger = false;

    // The first crossing of the ray (direction of unit length) with the shape within maxDistance.
    virtual std::optional<RayIntersection> intersectRay(const Ray& ray, float maxDistance) const = 0;
    // Whether the two shapes overlap (touching counts).
    bool overlaps(const Collider& other) const;

    void onEnable() override;
    void onDisable() override;
};

class BoxCollider : public Collider {
    ENGINE_COMPONENT(BoxCollider)

public:
    Vector3 center;
    Vector3 size{1, 1, 1};

    // Kept until a transform or the box's own values change.
    OrientedBox worldBox() const;
    std::optional<RayIntersection> intersectRay(const Ray& ray, float maxDistance) const override;

private:
    mutable OrientedBox cachedBox;
    mutable std::uint64_t cachedAt = ~std::uint64_t{0};
    mutable Vector3 cachedCenter, cachedSize;
};

class SphereCollider : public Collider {
    ENGINE_COMPONENT(SphereCollider)

public:
    Vector3 center;
    float radius = 0.5f;

    // Both kept until a transform or the sphere's own values change.
    Vector3 worldCenter() const;
    float worldRadius() const;
    std::optional<RayIntersection> intersectRay(const Ray& ray, float maxDistance) const override;

private:
    void refresh() const;

    mutable Vector3 cachedWorldCenter;
    mutable float cachedWorldRadius = 0;
    mutable std::uint64_t cachedAt = ~std::uint64_t{0};
    mutable Vector3 cachedCenter;
    mutable float cachedRadius = 0;
};

}  // namespace engine
