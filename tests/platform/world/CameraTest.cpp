// Camera: screen / viewport / world conversions for both projections, rays through the screen,
// render targets and the main camera lookup.

#include "platform/world/Camera.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"

namespace engine {
namespace {

void expectNear(Vector3 actual, Vector3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The parameter becomes the camera's orthographic flag, so each TEST_P below runs once per
// projection.
class CameraTest : public ::testing::TestWithParam<bool> {
protected:
    Engine e;
    Camera* camera = nullptr;

    void SetUp() override {
        e.application().screenWidth = 1280;
        e.application().screenHeight = 720;
        {
            Engine::BuildScope build(e);
            GameObject& object = e.activeScene().createObject("Camera");
            object.transform().setPosition({1, 2, -10});
            // A position off the origin and a turn about all three axes keep a swapped axis or a
            // wrong sign from cancelling out.
            object.transform().setEulerAngles({10, 30, 5});
            object.transform().setLocalScale({3, 3, 3});  // a camera ignores its scale
            camera = &object.addComponent<Camera>();
            camera->orthographic = GetParam();
            camera->fieldOfView = 50;
            camera->orthographicSize = 4;
        }
        e.step();
    }
};

TEST_P(CameraTest, ScreenAndWorldPointsRoundTrip) {
    // The points have z of -3 or more, in front of the camera at z = -10, so the division by depth
    // in the perspective case stays well defined.
    const Vector3 worldPoints[] = {{0, 0, 0}, {3, -1, 5}, {-4, 6, 20}, {1.5f, 2.5f, -3}};
    for (Vector3 p : worldPoints) {
        // The z of the screen point holds the depth; without it the way back could not tell which
        // point behind the pixel was meant.
        const Vector3 screen = camera->worldToScreenPoint(p);
        expectNear(camera->screenToWorldPoint(screen), p, 1e-3f);
        // z is the distance in front of the camera along its forward axis.
        EXPECT_NEAR(screen.z, Vector3::dot(p - camera->transform().position(), camera->transform().forward()), 1e-3f);
    }
    const Vector3 screenPoints[] = {{0, 0, 1}, {640, 360, 10}, {1280, 720, 3}, {100, 600, 50}};
    for (Vector3 s : screenPoints) expectNear(camera->worldToScreenPoint(camera->screenToWorldPoint(s)), s, 2e-2f);
}

TEST_P(CameraTest, AgreesWithTheProjectionAndViewMatrices) {
    // The view matrix acts first, on the right of the product. multiplyPoint gives coordinates
    // from -1 to 1 across the view, so x = 0 maps to (0 + 1) * 0.5 * 1280 = pixel 640.
    const Matrix4x4 viewProjection = camera->projectionMatrix() * camera->worldToCameraMatrix();
    const Vector3 worldPoints[] = {{0, 0, 0}, {3, -1, 5}, {-4, 6, 20}};
    for (Vector3 p : worldPoints) {
        const Vector3 ndc = viewProjection.multiplyPoint(p);
        const Vector3 screen = camera->worldToScreenPoint(p);
        EXPECT_NEAR(screen.x, (ndc.x + 1) * 0.5f * 1280, 0.05f);
        EXPECT_NEAR(screen.y, (ndc.y + 1) * 0.5f * 720, 0.05f);
    }
    // The screen centre lies straight ahead.
    const Camera& c = *camera;
    expectNear(c.screenToWorldPoint({640, 360, 7}), c.transform().position() + c.transform().forward() * 7, 1e-3f);
}

TEST_P(CameraTest, RaysFromTheScreenPassThroughTheMatchingWorldPoints) {
    const Vector2 pixels[] = {{640, 360}, {10, 700}, {1200, 40}};
    for (Vector2 px : pixels) {
        const Ray ray = camera->screenPointToRay(px);
        EXPECT_NEAR(ray.direction.magnitude(), 1.f, 1e-5f);
        // The ray starts on the near plane, not at the camera's position, so the depth of its
        // origin equals nearClipPlane.
        EXPECT_NEAR(camera->worldToScreenPoint(ray.origin).z, camera->nearClipPlane, 1e-4f);
        // 25 is a depth along the forward axis, while a point on the ray is found by distance
        // along its direction. In perspective the two differ away from the screen centre, so the
        // length is measured rather than taken as 25.
        const Vector3 far = camera->screenToWorldPoint({px.x, px.y, 25});
        const Vector3 along = ray.origin + ray.direction * Vector3::distance(ray.origin, far);
        expectNear(along, far, 2e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Projections, CameraTest, ::testing::Values(false, true),
                         [](const auto& testInfo) { return testInfo.param ? "Orthographic" : "Perspective"; });

TEST(CameraTarget, RenderTextureAndViewportSetThePixelArea) {
    Engine e;
    e.application().screenWidth = 1920;
    e.application().screenHeight = 1080;
    Camera* camera = nullptr;
    {
        Engine::BuildScope build(e);
        camera = &e.activeScene().createObject("Camera").addComponent<Camera>();
    }
    EXPECT_EQ(camera->pixelWidth(), 1920);
    EXPECT_NEAR(camera->aspect(), 16.f / 9.f, 1e-5f);
    camera->targetTexture = std::make_shared<RenderTexture>(RenderTexture{512, 256, "Stereo"});
    EXPECT_EQ(camera->pixelWidth(), 512);
    EXPECT_EQ(camera->pixelHeight(), 256);
    camera->rect = {0.5f, 0, 0.5f, 1};
    // rect is in fractions of the target: x = 0.5 * 512 = 256, width = 0.5 * 512 = 256, height = 1
    // * 256. Its centre is at 256 + 128 = 384 and 128, the pixel used below.
    EXPECT_EQ(camera->pixelRect(), (Rect{256, 0, 256, 256}));
    // The centre of the right half is straight ahead.
    expectNear(camera->screenToWorldPoint({384, 128, 2}), {0, 0, 2}, 1e-4f);
}

TEST(CameraMain, FirstEnabledCameraTaggedMainCamera) {
    Engine e;
    Camera* untagged = nullptr;
    Camera* first = nullptr;
    Camera* second = nullptr;
    {
        Engine::BuildScope build(e);
        // Created first and left enabled throughout, so a lookup that ignored the tag would return
        // this one, even in the last check.
        untagged = &e.activeScene().createObject("Plain").addComponent<Camera>();
        GameObject& a = e.activeScene().createObject("A");
        a.setTag("MainCamera");
        first = &a.addComponent<Camera>();
        GameObject& b = e.activeScene().createObject("B");
        b.setTag("MainCamera");
        second = &b.addComponent<Camera>();
    }
    EXPECT_EQ(Camera::main(e), first);
    first->setEnabled(false);
    EXPECT_EQ(Camera::main(e), second);
    second->gameObject().setActive(false);
    EXPECT_EQ(Camera::main(e), nullptr);
    (void)untagged;
}

}  // namespace
}  // namespace engine
