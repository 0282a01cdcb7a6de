/*
 * Converts points between world space, the camera's own axes, viewport fractions and target
 * pixels, and builds the view and projection matrices. Whatever depends on the picture's shape
 * starts from pixelRect: aspect divides its sides, and the viewport conversions widen half the
 * view's height by that aspect. The world/screen conversions chain a viewport step and a pixel
 * step, so the two directions undo each other. Nothing is cached here; each call reads the current
 * transform, fields and target size.
 */
#include "platform/world/Camera.h"

#include <cmath>

#include "platform/core/Engine.h"

namespace engine {

ENGINE_NO_ACTIONS(Camera)

Camera* Camera::main(Engine& engine) {
    for (GameObject* object : engine.findWithTag("MainCamera"))
        for (Camera* camera : object->getComponents<Camera>())
            if (camera->isActiveAndEnabled()) return camera;
    return nullptr;
}

Rect Camera::pixelRect() const {
    const float w = targetTexture ? static_cast<float>(targetTexture->width)
                                  : static_cast<float>(engine().application().screenWidth);
    const float h = targetTexture ? static_cast<float>(targetTexture->height)
                                  : static_cast<float>(engine().application().screenHeight);
    // The edges are clamped, not the size, so a rect hanging off the target loses the part
    // outside: x -0.5 with width 1 on an 800 pixel target gives 0 to 400.
    const float x0 = mathf::clamp01(rect.x), y0 = mathf::clamp01(rect.y);
    const float x1 = mathf::clamp01(rect.x + rect.width), y1 = mathf::clamp01(rect.y + rect.height);
    return {x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

int Camera::pixelWidth() const { return mathf::roundToInt(pixelRect().width); }
int Camera::pixelHeight() const { return mathf::roundToInt(pixelRect().height); }

float Camera::aspect() const {
    const Rect r = pixelRect();
    // An empty rect yields 1, which keeps the division out of the matrices and conversions.
    return r.height > 0 ? r.width / r.height : 1.f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    Matrix4x4 flip = Matrix4x4::identity();
    // The inverse transform leaves +z forward; negating z puts a point 5 units ahead at -5, as the
    // view matrix promises.
    flip.at(2, 2) = -1;
    return flip * Matrix4x4::trs(transform().position(), transform().rotation(), Vector3::one()).inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        const float h = orthographicSize, w = orthographicSize * aspect();
        return Matrix4x4::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

// Camera space here: +x right, +y up, +z forward (the object's own axes, without its scale).
Vector3 Camera::cameraToWorld(Vector3 local) const { return transform().position() + transform().rotation() * local; }

Vector3 Camera::worldToCamera(Vector3 world) const {
    return Quaternion::inverse(transform().rotation()) * (world - transform().position());
}

Vector3 Camera::worldToViewportPoint(Vector3 world) const {
    const Vector3 local = worldToCamera(world);
    float halfH = orthographicSize;
    if (!orthographic) {
        // Points behind the camera mirror through it, as a projection does.
        const float z = std::fabs(local.z) > 1e-12f ? local.z : 1e-12f;
        // Half the view's height at this depth: 60 degrees at z 10 gives about 5.77, so a point
        // that far above the axis lands on viewport y 1.
        halfH = z * std::tan(fieldOfView * 0.5f * mathf::deg2Rad);
    }
    const float halfW = halfH * aspect();
    return {0.5f + 0.5f * local.x / halfW, 0.5f + 0.5f * local.y / halfH, local.z};
}

Vector3 Camera::viewportToWorldPoint(Vector3 viewport) const {
    float halfH = orthographicSize;
    if (!orthographic) halfH = viewport.z * std::tan(fieldOfView * 0.5f * mathf::deg2Rad);
    const float halfW = halfH * aspect();
    // Maps 0..1 to -1..1 before scaling, the reverse of worldToViewportPoint, so 0.5 falls on the
    // camera's axis.
    return cameraToWorld({(viewport.x * 2 - 1) * halfW, (viewport.y * 2 - 1) * halfH, viewport.z});
}

Vector3 Camera::screenToViewportPoint(Vector3 screen) const {
    const Rect r = pixelRect();
    return {r.width > 0 ? (screen.x - r.x) / r.width : 0.f, r.height > 0 ? (screen.y - r.y) / r.height : 0.f, screen.z};
}

Vector3 Camera::viewportToScreenPoint(Vector3 viewport) const {
    const Rect r = pixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::worldToScreenPoint(Vector3 world) const { return viewportToScreenPoint(worldToViewportPoint(world)); }

Vector3 Camera::screenToWorldPoint(Vector3 screen) const { return viewportToWorldPoint(screenToViewportPoint(screen)); }

Ray Camera::viewportPointToRay(Vector2 viewport) const {
    const Vector3 nearPoint = viewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    if (orthographic) return {nearPoint, transform().rotation() * Vector3::forward()};
    // Perspective rays fan out from the camera's position, so this needs a near plane above 0; at
    // 0 both points coincide and no direction is left.
    return {nearPoint, (nearPoint - transform().position()).normalized()};
}

Ray Camera::screenPointToRay(Vector2 screen) const {
    const Vector3 v = screenToViewportPoint({screen.x, screen.y, 0});
    return viewportPointToRay({v.x, v.y});
}

}  // namespace engine
