#pragma once
// Graphics: draws the engine's frames with OpenGL 3.3 core (engine.service<Graphics>()). Nothing
// is drawn until start() gets a context; drawing never changes what the app does.
//
// One frame (drawFrame, after the interface pass):
//   1. every enabled camera on an active object, by depth (lower first; ties keep scene order),
//      into its target (targetTexture, else the screen) within its pixel rectangle: cleared to
//      its background colour, then the camera frame when showCameraFeed (aspect-filled), then
//      every visible MeshRenderer, SkinnedMeshRenderer and SpriteRenderer in its colour, lit by
//      `lighting` (one directional light and an ambient term; sprites are unlit). A mesh name
//      with no model file draws the placeholder box, labelled with the name.
//   2. the root canvases by sortingOrder (ties keep scene order), each drawn depth first:
//      Image (sprite or plain colour, fill amount and method, preserved aspect), RawImage
//      (texture or a camera's render texture), Text; Mask clips what is below it through the
//      stencil buffer; CanvasGroup alpha multiplies the subtree.
//   3. this frame's immediate-mode calls (Gui), higher depth first.
// The screen's pixels are read back on request after the frame's last draw (screen()). On a
// window of the screen's size the frame is drawn on the window itself and shown when the next
// frame's drawing starts.
//
// Limits: a texture wider or higher than maxTextureSize, or a model over vertexBudget, is refused
// with a logged error (once) and not drawn.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Texture.h"
#include "platform/render/GlContext.h"

namespace engine {

class Camera;
struct RenderTexture;

struct Lighting {
    Vector3 direction{0.3f, -0.8f, 0.5f};  // where the light travels, in world space
    Color color{0.75f, 0.75f, 0.72f, 1};
    Color ambient{0.45f, 0.45f, 0.5f, 1};
};

// What the last built frame holds.
struct FrameStats {
    int cameras = 0;
    int sceneItems = 0;  // meshes and sprites
    int uiQuads = 0;
    int batches = 0;
};

class Graphics : public EngineSystem {
public:
    static constexpr int maxTextureSize = 8192;

    explicit Graphics(Engine& engine);
    ~Graphics() override;
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // Starts drawing with the context (made current); false and *error when it lacks OpenGL 3.3.
    bool start(std::unique_ptr<GlContext> context, std::string* error = nullptr);
    // The same with a headless EGL context.
    bool startHeadless(std::string* error = nullptr);
    bool running() const;
    GlContext* context() const;

    Lighting lighting;
    std::size_t vertexBudget = 200000;  // per model
    // Placeholder labels (development aid) are drawn in this pixel size.
    int placeholderLabelSize = 16;
    // Nothing is drawn while set (a minimised window); the last frame's pixels stay readable.
    bool paused = false;
    // Drawing paced to the camera (0: every frame is drawn). While a camera's picture is shown
    // behind a view, a frame is drawn when the camera has a new picture, on input (a touch, a
    // key, a mouse button), when the screen was read after the last drawn frame (a recording),
    // when a camera's picture is kept, or once this many engine frames have passed since the
    // last drawn one; between them the last drawn picture stays shown.
    int cameraPacing = 0;

    // Builds the draw lists and draws them (nothing when not running).
    void drawFrame() override;
    // The engine's part of a frame alone: walks the scenes into draw lists, no OpenGL calls.
    void buildDrawLists();
    const FrameStats& stats() const;
    // Whether the last frame was drawn on the window itself (see above).
    bool drawsOnWindow() const;
    // The engine frame last drawn; -1 before the first.
    std::int64_t lastDrawnFrame() const;
    // Waits until the graphics card has finished every draw asked for so far.
    void finish();

    // The screen as drawn by the last frame (application screen size), rows bottom first. Read
    // back from the graphics card on the first call after each drawn frame. Empty when not running.
    const Texture& screen();
    // A render texture's pixels as its camera last drew them; nullptr when it was never drawn.
    std::shared_ptr<Texture> readPixels(const RenderTexture& texture);

    // A camera's own picture, without what is drawn after it (later cameras, the canvases, the
    // immediate-mode calls): keepCameraPicture asks for a copy of the screen as it stands right
    // after that camera has drawn, from the next drawn frame on, until forgetCameraPicture.
    // cameraPicture gives the copy of the last drawn frame (application screen size, rows bottom
    // first), read back on the first call after each frame; for a camera with a render texture,
    // that texture's pixels. nullptr when the camera is not kept or was not drawn in that frame.
    void keepCameraPicture(const Camera& camera);
    void forgetCameraPicture(const Camera& camera);
    const Texture* cameraPicture(const Camera& camera);

    void sceneChanged() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
