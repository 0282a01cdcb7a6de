/*
 * Stores position, rotation and scale relative to the parent and works out world values by walking
 * up the parents on each query, with nothing cached. World setters convert back to local values,
 * and each change raises only this transform's own counter, not those of its children.
 */
#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"

namespace engine {

Transform* Transform::parent() const {
    GameObject* p = owner.parent();
    return p ? &p->transform() : nullptr;
}

Vector3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->localToWorldMatrix().multiplyPoint3x4(localPos) : localPos;
}

void Transform::setPosition(Vector3 world) {
    const Transform* p = parent();
    localPos = p ? p->worldToLocalMatrix().multiplyPoint3x4(world) : world;
    ++changes;
}

Quaternion Transform::rotation() const {
    Quaternion q = localRot;
    // Ancestors multiply on the left, giving root * ... * parent * local; the order matters, as
    // rotations don't commute.
    for (const Transform* p = parent(); p; p = p->parent()) q = p->localRot * q;
    return q;
}

void Transform::setRotation(Quaternion world) {
    const Transform* p = parent();
    // Solves parent * local = world for local; normalising keeps rounding errors from building up
    // over repeated turns.
    localRot = (p ? Quaternion::inverse(p->rotation()) * world : world).normalized();
    ++changes;
}

Vector3 Transform::lossyScale() const {
    Vector3 s = scaleValue;
    // A plain per-axis product that ignores rotation, hence only approximate when a rotated child
    // sits under an unevenly scaled parent.
    for (const Transform* p = parent(); p; p = p->parent()) s = Vector3::scale(s, p->scaleValue);
    return s;
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 m = Matrix4x4::trs(localPos, localRot, scaleValue);
    const Transform* p = parent();
    return p ? p->localToWorldMatrix() * m : m;
}

void Transform::rotate(Vector3 eulerDegrees, Space space) {
    const Quaternion turn = Quaternion::euler(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes, on the left (below) about
        // the world's.
        localRot = (localRot * turn).normalized();
        ++changes;
    } else
        setRotation(turn * rotation());
}

void Transform::rotate(Vector3 axis, float degrees, Space space) {
    const Quaternion turn = Quaternion::angleAxis(degrees, axis);
    if (space == Space::Self) {
        localRot = (localRot * turn).normalized();
        ++changes;
    } else
        setRotation(turn * rotation());
}

void Transform::rotateAround(Vector3 point, Vector3 axis, float degrees) {
    const Quaternion turn = Quaternion::angleAxis(degrees, axis);
    // Half a turn about z around (1, 0, 0) takes (3, 0, 0) to (-1, 0, 0).
    setPosition(point + turn * (position() - point));
    setRotation(turn * rotation());
}

void Transform::translate(Vector3 delta, Space space) {
    const Vector3 worldDelta = space == Space::Self ? rotation() * delta : delta;
    setPosition(position() + worldDelta);
}

void Transform::lookAt(Vector3 worldPoint, Vector3 worldUp) {
    const Vector3 direction = worldPoint - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation is kept.
    if (direction.sqrMagnitude() < 1e-12f) return;
    setRotation(Quaternion::lookRotation(direction, worldUp));
}

}  // namespace engine
