#pragma once
// Camera: the viewpoint the scene is seen from, and the conversions between screen pixels,
// viewport fractions and world points. Drawn by the Graphics back end when one runs.
//
//   screen     pixels, origin bottom left, of the camera's target (targetTexture, or the
//              application's screen when null), within the viewport `rect`.
//   viewport   0..1 across the camera's rect.
//   z          of a screen or viewport point: the distance in front of the camera along its
//              forward axis, in world units.
// The camera looks along its object's +z; the object's scale is ignored.

#include <memory>
#include <string>

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/world/Collider.h"

namespace engine {

class Engine;

// An off-screen picture a camera draws into. Its pixels live with the drawing back end
// (Graphics::readPixels).
struct RenderTexture {
    int width = 256;
    int height = 256;
    std::string name;
};

class Camera : public Component {
    ENGINE_COMPONENT(Camera)

public:
    bool orthographic = false;
    float fieldOfView = 60;      // vertical, degrees (perspective)
    float orthographicSize = 5;  // half the view's height in world units (orthographic)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Rect rect{0, 0, 1, 1};  // viewport on the target, in fractions
    float depth = 0;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 0};
    // The AR camera: after clearing, the device camera's latest picture (CameraFrame) fills the view.
    bool showCameraFeed = false;
    std::shared_ptr<RenderTexture> targetTexture;  // null: the screen

    // The first enabled camera on an active object tagged "MainCamera"; nullptr when none.
    static Camera* main(Engine& engine);

    // The camera's part of its target in pixels.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;  // width / height of pixelRect

    Matrix4x4 worldToCameraMatrix() const;  // view space looks down -z
    Matrix4x4 projectionMatrix() const;

    Vector3 worldToScreenPoint(Vector3 world) const;
    Vector3 screenToWorldPoint(Vector3 screen) const;
    Vector3 worldToViewportPoint(Vector3 world) const;
    Vector3 viewportToWorldPoint(Vector3 viewport) const;
    Vector3 screenToViewportPoint(Vector3 screen) const;
    Vector3 viewportToScreenPoint(Vector3 viewport) const;
    // From the near plane through the point (perspective: away from the camera's position).
    Ray screenPointToRay(Vector2 screen) const;
    Ray viewportPointToRay(Vector2 viewport) const;

private:
    Vector3 cameraToWorld(Vector3 local) const;
    Vector3 worldToCamera(Vector3 world) const;
};

}  // namespace engine
