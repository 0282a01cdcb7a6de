#pragma once
// Transform: an object's place. Local position, rotation (a quaternion) and scale relative to the
// parent; world values are computed on demand by walking up the parents. Euler angles are degrees,
// applied Z, then X, then Y.

#include <cstdint>

#include "platform/core/Math.h"

namespace engine {

class GameObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(GameObject& object) : owner(object) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner; }
    Transform* parent() const;

    // Local values (relative to the parent).
    Vector3 localPosition() const { return localPos; }
    void setLocalPosition(Vector3 p) {
        localPos = p;
        ++changes;
    }
    Quaternion localRotation() const { return localRot; }
    void setLocalRotation(Quaternion q) {
        localRot = q.normalized();
        ++changes;
    }
    Vector3 localEulerAngles() const { return localRot.eulerAngles(); }
    void setLocalEulerAngles(Vector3 degrees) {
        localRot = Quaternion::euler(degrees);
        ++changes;
    }
    Vector3 localScale() const { return scaleValue; }
    void setLocalScale(Vector3 s) {
        scaleValue = s;
        ++changes;
    }

    // World values.
    Vector3 position() const;
    void setPosition(Vector3 world);
    Quaternion rotation() const;
    void setRotation(Quaternion world);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vector3 degrees) { setRotation(Quaternion::euler(degrees)); }
    Vector3 lossyScale() const;
    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    // Directions of the object's own axes in world space.
    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    // Turns by Euler angles (degrees) about the object's own axes or the world's.
    void rotate(Vector3 eulerDegrees, Space space = Space::Self);
    void rotate(Vector3 axis, float degrees, Space space = Space::Self);
    // Turns about a world axis through a world point.
    void rotateAround(Vector3 point, Vector3 axis, float degrees);
    // Moves by a vector given in the object's own axes (Self) or the world's.
    void translate(Vector3 delta, Space space = Space::Self);
    // Turns the object so that its forward axis points at a world point.
    void lookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());

    Vector3 transformPoint(Vector3 local) const { return localToWorldMatrix().multiplyPoint3x4(local); }
    Vector3 inverseTransformPoint(Vector3 world) const { return worldToLocalMatrix().multiplyPoint3x4(world); }
    Vector3 transformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 inverseTransformDirection(Vector3 world) const { return Quaternion::inverse(rotation()) * world; }

    // Counts every change of any transform (and of any parent link): a value derived from world
    // transforms stays valid while this has not moved (the colliders' world shapes use it).
    static std::uint64_t changeCount() { return changes; }
    // Called when an object moves to another parent.
    static void noteChange() { ++changes; }

private:
    static inline std::uint64_t changes = 0;

    GameObject& owner;
    Vector3 localPos;
    Quaternion localRot;
    Vector3 scaleValue{1, 1, 1};
};

}  // namespace engine
