/*
 * Places box and sphere shapes in world space and answers whether two of them touch and where a
 * ray first enters one. Both answers start from worldBox, or from worldCenter and worldRadius,
 * which recompute their mutable caches only when the transform change count or the shape's own
 * fields differ from the values last used. Enabling a collider registers it with Physics and
 * disabling removes it; Physics then calls overlaps and intersectRay on the registered ones.
 */
#include "platform/world/Collider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/world/Physics.h"

namespace engine {

ENGINE_NO_ACTIONS(Collider)
ENGINE_NO_ACTIONS(BoxCollider)
ENGINE_NO_ACTIONS(SphereCollider)

namespace {

float component(Vector3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

// Separating-axis test of two boxes: 3 + 3 face axes and 9 edge cross products.
bool boxesOverlap(const OrientedBox& a, const OrientedBox& b) {
    const Vector3 d = b.center - a.center;
    auto separated = [&](Vector3 axis) {
        if (axis.sqrMagnitude() < 1e-10f) return false;  // parallel edges: covered by the face axes
        float ra = 0, rb = 0;
        for (int i = 0; i < 3; ++i) {
            // Sums each box's reach along the axis. A unit box turned 45 degrees about z reaches
            // 0.5 * 0.707 twice, about 0.707, along world x.
            ra += component(a.halfExtents, i) * std::fabs(Vector3::dot(a.axes[i], axis));
            rb += component(b.halfExtents, i) * std::fabs(Vector3::dot(b.axes[i], axis));
        }
        // The axis need not be of unit length, since both sides grow with it. The strict
        // comparison makes boxes that just touch count as overlapping.
        return std::fabs(Vector3::dot(d, axis)) > ra + rb;
    };
    // One axis with a gap proves the boxes apart, so the test stops there; overlap is reported
    // only after all 15 axes fail to separate them.
    for (int i = 0; i < 3; ++i)
        if (separated(a.axes[i]) || separated(b.axes[i])) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (separated(Vector3::cross(a.axes[i], b.axes[j]))) return false;
    return true;
}

Vector3 closestPointInBox(const OrientedBox& box, Vector3 point) {
    const Vector3 d = point - box.center;
    Vector3 result = box.center;
    for (int i = 0; i < 3; ++i) {
        const float h = component(box.halfExtents, i);
        // Clamping each coordinate in the box's frame gives the nearest point; a point already
        // inside comes back as itself, so boxSphereOverlap sees distance 0.
        result += box.axes[i] * mathf::clamp(Vector3::dot(d, box.axes[i]), -h, h);
    }
    return result;
}

bool boxSphereOverlap(const OrientedBox& box, Vector3 center, float radius) {
    return (closestPointInBox(box, center) - center).sqrMagnitude() <= radius * radius;
}

}  // namespace

// ---- Collider ----------------------------------------------------------------------------------

bool Collider::overlaps(const Collider& other) const {
    const auto* box = dynamic_cast<const BoxCollider*>(this);
    const auto* sphere = dynamic_cast<const SphereCollider*>(this);
    const auto* otherBox = dynamic_cast<const BoxCollider*>(&other);
    const auto* otherSphere = dynamic_cast<const SphereCollider*>(&other);
    if (box && otherBox) return boxesOverlap(box->worldBox(), otherBox->worldBox());
    if (sphere && otherSphere) {
        const float r = sphere->worldRadius() + otherSphere->worldRadius();
        return (sphere->worldCenter() - otherSphere->worldCenter()).sqrMagnitude() <= r * r;
    }
    if (box && otherSphere)
        return boxSphereOverlap(box->worldBox(), otherSphere->worldCenter(), otherSphere->worldRadius());
    if (sphere && otherBox) return boxSphereOverlap(otherBox->worldBox(), sphere->worldCenter(), sphere->worldRadius());
    // Reached when either shape is neither box nor sphere. A new shape type overlaps nothing until
    // its pairs are handled above.
    return false;
}

void Collider::onEnable() { engine().service<Physics>().add(*this); }

void Collider::onDisable() {
    if (Physics* physics = engine().findService<Physics>()) physics->remove(*this);
}

// ---- BoxCollider -------------------------------------------------------------------------------

OrientedBox BoxCollider::worldBox() const {
    // The change count is shared by all transforms, so moving another object also forces a
    // recompute. The fields are compared too because they are public and can be set without
    // touching a transform.
    if (cachedAt == Transform::changeCount() && cachedCenter == center && cachedSize == size) return cachedBox;
    const Matrix4x4 m = transform().localToWorldMatrix();
    OrientedBox box;
    box.center = m.multiplyPoint3x4(center);
    // Each column is a local unit axis carried into the world: its direction is the box axis and
    // its length the scale along it.
    const Vector3 columns[3] = {m.multiplyVector({1, 0, 0}), m.multiplyVector({0, 1, 0}), m.multiplyVector({0, 0, 1})};
    float half[3];
    for (int i = 0; i < 3; ++i) {
        const float length = columns[i].magnitude();
        box.axes[i] = length > 0 ? columns[i] / length : Vector3{};
        // Size 2 under scale 3 gives a half extent of 3. The absolute value keeps a negative size
        // from turning the slab limits round, and an axis scaled to 0 gets extent 0.
        half[i] = std::fabs(component(size, i)) * 0.5f * length;
    }
    box.halfExtents = {half[0], half[1], half[2]};
    cachedBox = box;
    cachedAt = Transform::changeCount();
    cachedCenter = center;
    cachedSize = size;
    return box;
}

std::optional<RayIntersection> BoxCollider::intersectRay(const Ray& ray, float maxDistance) const {
    // Slab test in the box's own frame; distances stay those of the world ray.
    const OrientedBox box = worldBox();
    const Vector3 d = ray.origin - box.center;
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 1;
    for (int i = 0; i < 3; ++i) {
        const float o = Vector3::dot(d, box.axes[i]);
        const float dir = Vector3::dot(ray.direction, box.axes[i]);
        const float h = component(box.halfExtents, i);
        // A ray parallel to this pair of faces never crosses them: it misses if it starts outside
        // the slab, otherwise this axis sets no limit.
        if (std::fabs(dir) < 1e-12f) {
            if (o < -h || o > h) return std::nullopt;
            continue;
        }
        // With h 0.5, a start at -3 heading +1 gives 2.5 and 3.5, entering by the minus face. A
        // start at 3 heading -1 gives 3.5 and 2.5, so the swap below picks the plus face.
        float t0 = (-h - o) / dir;
        float t1 = (h - o) / dir;
        float faceSign = -1;  // the ray enters through the -axis face when t0 is the near one
        if (t0 > t1) {
            std::swap(t0, t1);
            faceSign = 1;
        }
        // The ray is inside the box only once it is inside all slabs, so the latest entry and the
        // earliest exit count; an entry after an exit is a miss.
        if (t0 > enter) {
            enter = t0;
            enterAxis = i;
            enterSign = faceSign;
        }
        exit = std::min(exit, t1);
        if (enter > exit) return std::nullopt;
    }
    if (enterAxis < 0 || enter < 0 || enter > maxDistance) return std::nullopt;  // inside, behind or too far
    return RayIntersection{enter, box.axes[enterAxis] * enterSign};
}

// ---- SphereCollider ----------------------------------------------------------------------------

void SphereCollider::refresh() const {
    if (cachedAt == Transform::changeCount() && cachedCenter == center && cachedRadius == radius) return;
    cachedWorldCenter = transform().transformPoint(center);
    const Vector3 s = transform().lossyScale();
    // The sphere stays round under uneven scale: radius 0.5 with scale (1, -3, 2) becomes 1.5.
    // Absolute values keep mirrored scales and negative radii from giving a negative result.
    cachedWorldRadius = std::fabs(radius) * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    cachedAt = Transform::changeCount();
    cachedCenter = center;
    cachedRadius = radius;
}

Vector3 SphereCollider::worldCenter() const {
    // Both getters refresh first, so they can be called in any order; the second call in a row
    // costs only the comparison.
    refresh();
    return cachedWorldCenter;
}

float SphereCollider::worldRadius() const {
    refresh();
    return cachedWorldRadius;
}

std::optional<RayIntersection> SphereCollider::intersectRay(const Ray& ray, float maxDistance) const {
    const Vector3 c = worldCenter();
    const float r = worldRadius();
    const Vector3 toOrigin = ray.origin - c;
    // The start of solving t*t + 2*b*t + c2 = 0, which holds only for a unit direction. From 5
    // units away, aimed at the centre of a sphere of radius 1: c2 is 24, b is -5, disc is 1 and t
    // is 4.
    const float c2 = toOrigin.sqrMagnitude() - r * r;
    if (c2 <= 0) return std::nullopt;  // starts inside
    const float b = Vector3::dot(toOrigin, ray.direction);
    const float disc = b * b - c2;
    if (b > 0 || disc < 0) return std::nullopt;  // pointing away, or passing by
    // The smaller root is the near side of the sphere; it is positive here because c2 is above 0
    // and b is not.
    const float t = -b - std::sqrt(disc);
    if (t > maxDistance) return std::nullopt;
    return RayIntersection{t, (ray.getPoint(t) - c).normalized()};
}

}  // namespace engine
