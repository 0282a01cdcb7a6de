/*
 * Turns the scene into a finished picture, once per drawn frame. start() takes over a context and
 * sets up the shaders and shared objects; after that drawFrame() either leaves the last picture
 * standing or runs build(), which fills the draw lists from the scene, followed by submit(), which
 * plays them to OpenGL camera by camera with the overlay last. Textures and render targets are
 * cached by object address and brought up to date when they are asked for. On a window drawn into
 * directly, a picture is presented only at the start of the next drawing, so presentPending
 * carries over from one frame to the next.
 */
#include "platform/render/Graphics.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/CameraFrame.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/detail/GraphicsImpl.h"
#include "platform/render/detail/Shaders.h"
#include "platform/world/Camera.h"

namespace engine {

namespace {
// Returns the shader's id even when compiling fails; failure shows only in `error`, which receives
// the first 1023 characters of the driver's log. On success `error` is left as it was.
GLuint compile(GLenum kind, const char* source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = log;
    }
    return shader;
}

// Callers must look at `error`, not at the id, which is returned after a failure too. The link
// message is set only when `error` is still empty, so it does not hide a compile log, the more
// useful of the two.
GLuint program(const char* vertex, const char* fragment, std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertex, error);
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, error);
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // The shaders are still attached, so this only marks them: OpenGL frees them together with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok && error.empty()) error = "a shader program does not link";
    return p;
}

}  // namespace

// Without a context no OpenGL object was ever made. Otherwise the context must be current, as
// deletions act on the current one. This also runs after a set-up that failed halfway: ids still 0
// are ignored by the glDelete calls.
Graphics::Impl::~Impl() {
    if (!context) return;
    context->makeCurrent();
    for (GpuMesh& m : meshes) release(m);
    for (auto& [key, t] : textures) glDeleteTextures(1, &t.id);
    for (auto& [key, t] : targets) releaseTarget(t);
    for (KeptPicture& k : kept) releaseKept(k);
    GLuint ids[] = {white, atlasTexture, cameraTexture};
    glDeleteTextures(3, ids);
    // A screen that is the window's own framebuffer belongs to the context and must not be deleted
    // here.
    if (screenOwned) releaseFramebuffer(screenFramebuffer, screenColor, screenDepth);
    glDeleteFramebuffers(1, &cameraFramebuffer);
    glDeleteBuffers(1, &uiVbo);
    glDeleteBuffers(1, &spriteVbo);
    glDeleteVertexArrays(1, &uiVao);
    glDeleteVertexArrays(1, &spriteVao);
    for (GLuint p : {meshProgram, meshOpaqueProgram, uiProgram, uiSolidProgram}) glDeleteProgram(p);
}

// Sets the three ids to 0, so a second call does nothing and target() can tell that the
// framebuffer has to be made again.
void Graphics::Impl::releaseFramebuffer(GLuint& framebuffer, GLuint& color, GLuint& depth) {
    if (!framebuffer) return;
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &color);
    glDeleteRenderbuffers(1, &depth);
    framebuffer = color = depth = 0;
}

void Graphics::Impl::releaseTarget(TargetEntry& t) { releaseFramebuffer(t.framebuffer, t.color, t.depth); }

// ---- set-up ---------------------------------------------------------------------------------------

bool Graphics::Impl::setUp(std::string* error) {
    // epoxy gives the version as ten times the major number plus the minor one: 3.3 is 33, 4.5 is
    // 45.
    if (epoxy_gl_version() < 33) {
        if (error) *error = "OpenGL 3.3 is not available (" + context->description() + ")";
        return false;
    }
    std::string problem;
    std::string meshVertex = shaders::meshVertex;
    // The 12 is the length of the word PALETTE_SIZE. Only its first occurrence is replaced, and a
    // shader text without it would make replace() throw.
    meshVertex.replace(meshVertex.find("PALETTE_SIZE"), 12, std::to_string(maxPaletteSize));
    meshProgram = program(meshVertex.c_str(), shaders::meshFragment, problem);
    // Opaque models are drawn without blending by a variant that neither samples nor discards.
    std::string meshOpaque = shaders::meshFragment;
    // GLSL wants #version ahead of other code, so the define goes in after the first line instead
    // of at the very start.
    meshOpaque.insert(meshOpaque.find('\n') + 1, "#define OPAQUE\n");
    meshOpaqueProgram = program(meshVertex.c_str(), meshOpaque.c_str(), problem);
    uiProgram = program(shaders::uiVertex, shaders::uiFragment, problem);
    uiSolidProgram = program(shaders::uiVertex, shaders::uiSolidFragment, problem);
    // One check covers the four programs, since they share `problem`. A later compile log
    // overwrites an earlier one.
    if (!problem.empty()) {
        if (error) *error = "shaders: " + problem;
        return false;
    }
    const std::uint8_t whitePixel[4] = {255, 255, 255, 255};
    // Stands in for a missing or empty texture, see textureId().
    white = newTexture(1, 1, GL_RGBA8, GL_RGBA, whitePixel);
    setUpInterfacePass();
    setUpMeshPass();
    return true;
}

// Leaves the new texture bound. With null `pixels` the storage is only reserved and its content is
// undefined. The linear minifying filter is required: OpenGL's default expects mipmaps, and
// without them the texture would count as incomplete.
GLuint Graphics::Impl::newTexture(int width, int height, GLint internal, GLenum format, const void* pixels) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

// Leaves the new framebuffer bound, so a caller in the middle of drawing has to restore its own,
// as target() does. Depth and stencil share one renderbuffer of 24 and 8 bits. Nothing is cleared
// here.
void Graphics::Impl::makeFramebuffer(int w, int h, GLuint& framebuffer, GLuint& color, GLuint& depth) {
    color = newTexture(w, h, GL_RGBA8, GL_RGBA, nullptr);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
}

// ---- the frame ------------------------------------------------------------------------------------

void Graphics::Impl::collectCameras(GameObject& object) {
    // An inactive object ends the walk for its whole subtree. A disabled Camera component only
    // leaves out itself; the children are still visited.
    if (!object.activeInHierarchy()) return;
    if (const Camera* c = object.getComponent<Camera>(); c && c->enabled()) {
        CameraItem item;
        item.camera = c;
        cameras.push_back(std::move(item));
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) collectCameras(object.child(i));
}

void Graphics::Impl::build() {
    const std::int64_t frame = engine.frameCount();
    cameras.clear();
    items.clear();
    palettes.clear();
    vertices.clear();
    batches.clear();
    canvases.clear();
    stats = {};
    const Application& app = engine.application();

    forEachRoot([&](GameObject& root) { collectCameras(root); });
    // Lowest depth first: submit() draws in this order, so where viewports overlap the camera with
    // the higher depth ends up on top.
    insertionSort(cameras, [](const CameraItem& a, const CameraItem& b) { return a.camera->depth < b.camera->depth; });
    forEachRoot([&](GameObject& root) { collectRenderers(root); });

    const CameraFrame* cameraFrame = engine.findService<CameraFrame>();
    const CameraPicture* feed = cameraFrame && cameraFrame->hasPicture() ? &cameraFrame->picture() : nullptr;
    for (CameraItem& item : cameras) {
        const Camera& c = *item.camera;
        item.target = c.targetTexture;
        item.targetWidth = item.target ? item.target->width : app.screenWidth;
        item.targetHeight = item.target ? item.target->height : app.screenHeight;
        item.viewport = c.pixelRect();
        const Matrix4x4 projection = c.projectionMatrix(), view = c.worldToCameraMatrix();
        item.viewProjection = projection * view;
        // The projection keeps the view's turn unless it mirrors x or y on the target.
        const float projectionTurn =
            projection.at(0, 0) * projection.at(1, 1) - projection.at(0, 1) * projection.at(1, 0);
        // True when exactly one of the two matrices mirrors; two mirrors cancel out. With a view
        // determinant of -1 and projection scales of 1.5 and 2, the projection term is 3 and the
        // result is true; with scales of -1.5 and 2 it is -3 and the result is false.
        item.turnsFaces = (view.determinant() < 0) != (projectionTurn < 0);
        item.clear = c.backgroundColor;
        const Rect& v = item.viewport;

        // The size check also protects feedUv(), which divides by the view's height and by its
        // aspect.
        item.showFeed = c.showCameraFeed && feed && v.width > 0 && v.height > 0;
        if (item.showFeed) item.feedUv = feedUv(v, feed->width, feed->height);

        collectPlaceholderLabels(item, frame);
    }

    collectOverlay(frame);

    // Forget layouts of labels not drawn for a while (their keys may be reused).
    if (frame % 240 == 0)
        std::erase_if(layouts, [frame](const auto& entry) { return entry.second.usedFrame < frame - 240; });

    stats.cameras = static_cast<int>(cameras.size());
    stats.sceneItems = static_cast<int>(items.size());
    stats.batches = static_cast<int>(batches.size());
}

// Returns the OpenGL texture for `texture`, uploading only when its revision moved on. The result
// is the white pixel when there is nothing to sample, and 0 when the picture is too large to be
// drawn.
GLuint Graphics::Impl::textureId(const std::shared_ptr<Texture>& texture) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return white;
    const Texture* key = texture.get();
    if (texture->width() > maxTextureSize || texture->height() > maxTextureSize) {
        // insert() reports whether the address is new to the set, so the error is logged once and
        // not on each frame.
        if (refused.insert(key).second)
            engine.log().error("Texture '" + texture->name() + "' is " + std::to_string(texture->width()) + "x" +
                               std::to_string(texture->height()) + " pixels, more than " +
                               std::to_string(maxTextureSize) + " a side: not drawn");
        return 0;
    }
    TextureEntry& entry = textures[key];
    // The address alone does not identify a texture: after one is destroyed, another may be
    // allocated in the same place. The weak owner tells them apart, and a stale entry gets a new
    // upload.
    const bool same = !entry.owner.expired() && entry.owner.lock() == texture;
    const Texture& pixels = *texture;  // const: reading does not count as a change
    if (same && entry.id && entry.revision == pixels.revision()) return entry.id;
    if (same && entry.id && entry.width == pixels.width() && entry.height == pixels.height()) {
        // The same picture with new pixels (a camera frame): refill the texture in place.
        glBindTexture(GL_TEXTURE_2D, entry.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, pixels.width(), pixels.height(), GL_RGBA, GL_UNSIGNED_BYTE,
                        pixels.rgba().data());
    } else {
        // Storage is replaced when the size or the owner changed: 640x480 pixels becoming 800x600
        // take this path, while new pixels at 640x480 are refilled above.
        if (entry.id) glDeleteTextures(1, &entry.id);
        entry.id = newTexture(pixels.width(), pixels.height(), GL_RGBA8, GL_RGBA, pixels.rgba().data());
    }
    entry.owner = texture;
    entry.revision = pixels.revision();
    entry.width = pixels.width();
    entry.height = pixels.height();
    return entry.id;
}

// Finds or makes the framebuffer behind a render texture. The size is clamped, so a width of 0
// gives a target 1 pixel wide, and a changed size rebuilds it, losing the old picture.
TargetEntry& Graphics::Impl::target(const std::shared_ptr<RenderTexture>& texture) {
    TargetEntry& entry = targets[texture.get()];
    const int w = std::clamp(texture->width, 1, maxTextureSize), h = std::clamp(texture->height, 1, maxTextureSize);
    const bool same = !entry.owner.expired() && entry.owner.lock() == texture;
    if (!same || entry.width != w || entry.height != h || !entry.framebuffer) {
        // makeFramebuffer() leaves its own framebuffer bound, so the caller's binding is
        // remembered and put back below.
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        if (entry.framebuffer) releaseTarget(entry);
        makeFramebuffer(w, h, entry.framebuffer, entry.color, entry.depth);
        entry.owner = texture;
        entry.width = w;
        entry.height = h;
        // New storage holds undefined pixels, so it starts out black. glClear obeys the scissor,
        // which would otherwise leave part of it untouched. The scissor stays off afterwards;
        // submit() switches it on per camera.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    }
    return entry;
}

// Tells whether frames can be drawn straight into the window: its framebuffer must have exactly
// the screen's size, plus at least 24 depth and 8 stencil bits. A headless context reports -1 and
// never fits.
bool Graphics::Impl::windowFits(int w, int h) {
    if (context->presentFramebuffer() < 0) return false;
    int pw = 0, ph = 0;
    context->presentSize(pw, ph);
    if (pw != w || ph != h) return false;
    // A negative value means not asked yet. The bits are queried once and the answer is kept as 0
    // or 1.
    if (windowDepthAndStencil < 0) {
        GLint depthBits = 0, stencilBits = 0;
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(context->presentFramebuffer()));
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                              &depthBits);
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE,
                                              &stencilBits);
        windowDepthAndStencil = depthBits >= 24 && stencilBits >= 8;
    }
    return windowDepthAndStencil == 1;
}

// Chooses where the screen is drawn and rebuilds it only when the size or that choice changed. For
// example, a 1280x720 screen in a 1280x720 window uses the window directly; once the window grows
// to 1920x1080, the screen moves into a framebuffer of its own, which submit() scales up.
void Graphics::Impl::ensureScreen() {
    const Application& app = engine.application();
    const int w = std::clamp(app.screenWidth, 1, maxTextureSize), h = std::clamp(app.screenHeight, 1, maxTextureSize);
    const bool onWindow = windowFits(w, h);
    if ((screenOwned || screenOnWindow) && onWindow == screenOnWindow && w == screenWidth && h == screenHeight) return;
    if (screenOwned) releaseFramebuffer(screenFramebuffer, screenColor, screenDepth);
    screenOwned = !onWindow;
    screenOnWindow = onWindow;
    if (onWindow)
        screenFramebuffer = static_cast<GLuint>(context->presentFramebuffer());
    else
        makeFramebuffer(w, h, screenFramebuffer, screenColor, screenDepth);
    screenWidth = w;
    screenHeight = h;
}

void Graphics::Impl::submit() {
    context->makeCurrent();
    // Shows the previous frame, which the driver could finish drawing in the meantime. This has to
    // come before anything is drawn into the window's framebuffer again.
    if (presentPending) {
        context->present();
        presentPending = false;
    }
    ensureScreen();
    uploadInterface();

    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 drawn over 0.5 gives 0.5 + 0.5 * 0.5
    // = 0.75. With the colour factors it would stay at 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer);
    glDisable(GL_SCISSOR_TEST);
    // Clearing is a large share of a software-drawn frame: colour is not cleared where the
    // camera's picture will cover it anyway.
    bool screenCovered = false;
    // showFeed only says that a picture exists. cameraPicture() is asked as well because it
    // refuses one larger than a texture may be, and then the clear is still needed.
    for (const CameraItem& c : cameras)
        screenCovered |= !c.target && c.showFeed && cameraPicture() && c.viewport.x <= 0 && c.viewport.y <= 0 &&
            c.viewport.xMax() >= static_cast<float>(screenWidth) &&
            c.viewport.yMax() >= static_cast<float>(screenHeight);
    // Depth and stencil are cleared by each camera where it draws; the interface over the
    // whole screen needs a clear stencil only when it has a mask.
    bool overlayMasks = false;
    for (int i = overlay.firstBatch; i < overlay.lastBatch && !overlayMasks; ++i)
        overlayMasks = batches[static_cast<std::size_t>(i)].stencil != StencilOp::Test;
    glClearColor(0, 0, 0, 1);
    glClearStencil(0);
    if (!screenCovered) glClear(GL_COLOR_BUFFER_BIT);

    for (const CameraItem& c : cameras) {
        // The target's colour texture (none when the screen is the window's own framebuffer).
        const GLuint color = c.target ? target(c.target).color : screenOwned ? screenColor : 0;
        // target() may rebuild the framebuffer, but it restores the binding, so this bind decides
        // where the camera draws.
        glBindFramebuffer(GL_FRAMEBUFFER, c.target ? target(c.target).framebuffer : screenFramebuffer);
        const int w = c.target ? std::clamp(c.target->width, 1, maxTextureSize) : screenWidth;
        const int h = c.target ? std::clamp(c.target->height, 1, maxTextureSize) : screenHeight;
        const GLint x = static_cast<GLint>(std::lround(c.viewport.x)),
                    y = static_cast<GLint>(std::lround(c.viewport.y));
        const GLsizei vw = static_cast<GLsizei>(std::lround(c.viewport.width)),
                      vh = static_cast<GLsizei>(std::lround(c.viewport.height));
        // A viewport under half a pixel wide or high rounds to 0 and is skipped.
        if (vw <= 0 || vh <= 0) continue;
        glEnable(GL_SCISSOR_TEST);
        // glClear ignores the viewport; the scissor is what keeps this camera's clears off the
        // rest of the target.
        glScissor(x, y, vw, vh);
        // The picture first: the driver's copy waits for what is queued on the target, and a
        // queued clear would be waited for too.
        const GLint scissor[4] = {x, y, vw, vh};
        if (c.showFeed) drawFeed(c, scissor, color);
        glClearColor(c.clear.r, c.clear.g, c.clear.b, 1);
        // The colour bit is left out when the camera's picture was just drawn, as clearing would
        // wipe it. Depth and stencil are cleared in both cases, so nothing from an earlier camera
        // hides this one's models.
        glClear((c.showFeed && cameraPicture() ? 0 : GL_COLOR_BUFFER_BIT) | GL_DEPTH_BUFFER_BIT |
                GL_STENCIL_BUFFER_BIT);
        // Handed to the drawing threads at once: they clear (and then draw the models) while
        // this thread goes on preparing what comes next.
        glFlush();
        glViewport(x, y, vw, vh);
        drawScene(c);
        glFlush();
        // Labels are laid over the whole target, not the camera's viewport, but the scissor still
        // cuts them at its edge.
        glViewport(0, 0, w, h);
        drawUi(c.labels, w, h);
        glDisable(GL_SCISSOR_TEST);
        // Runs while the screen holds this camera's scene and labels but not yet the overlay.
        // Cameras drawing into a texture are passed over.
        if (!c.target && !kept.empty()) keepScreenAfter(*c.camera);
    }

    // The last camera may have drawn into a texture, so the screen is bound again for the overlay.
    glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer);
    glViewport(0, 0, screenWidth, screenHeight);
    if (overlayMasks) glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    drawUi(overlay, screenWidth, screenHeight);
    glBindVertexArray(0);

    if (screenOnWindow) {
        glFlush();  // drawn while the app goes on to its next frame
        presentPending = true;
    } else if (context->presentFramebuffer() >= 0) {
        // The screen has its own framebuffer and is stretched to the window's size, without
        // keeping its aspect. A window of size 0 gets nothing. In a headless context this branch
        // is not entered and the picture stays in the framebuffer.
        int w = 0, h = 0;
        context->presentSize(w, h);
        if (w > 0 && h > 0) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, screenFramebuffer);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(context->presentFramebuffer()));
            glBlitFramebuffer(0, 0, screenWidth, screenHeight, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
            context->present();
        }
    }
    // mayWaitForCamera() counts from here: with a cameraPacing of 3 and a drawing at frame 10,
    // frames 11 and 12 may wait, and frame 13 is drawn.
    drawnFrame = engine.frameCount();
}

// ---- Graphics -------------------------------------------------------------------------------------

Graphics::Graphics(Engine& engine) : impl(std::make_unique<Impl>(engine, *this)) {}

Graphics::~Graphics() = default;

// Once running, a further call succeeds without effect and the context passed in is destroyed.
bool Graphics::start(std::unique_ptr<GlContext> context, std::string* error) {
    if (impl->context) return true;
    if (!context) {
        if (error) *error = "no OpenGL context";
        return false;
    }
    context->makeCurrent();
    impl->context = std::move(context);
    // Swapping in a fresh Impl destroys the old one along with its OpenGL objects and context, so
    // start() can be tried again.
    if (!impl->setUp(error)) {
        Engine& engine = impl->engine;
        impl = std::make_unique<Impl>(engine, *this);
        return false;
    }
    return true;
}

bool Graphics::startHeadless(std::string* error) {
    // Checked before creating anything, because a new context would become current on this thread
    // in place of the running one.
    if (impl->context) return true;
    auto context = createHeadlessContext(error);
    return context && start(std::move(context), error);
}

bool Graphics::running() const { return impl->context != nullptr; }
GlContext* Graphics::context() const { return impl->context.get(); }

void Graphics::buildDrawLists() { impl->build(); }

void Graphics::drawFrame() {
    // While paused, a picture waiting to be presented stays pending too.
    if (!impl->context || paused) return;
    if (impl->mayWaitForCamera()) {
        // The last drawn picture is shown, as it would have been at the start of this drawing.
        if (impl->presentPending) {
            impl->context->makeCurrent();
            impl->context->present();
            impl->presentPending = false;
        }
        return;
    }
    // Reset only when a frame is really drawn, so a scene change during a pause still forces the
    // next drawing.
    impl->sceneSwitched = false;
    buildDrawLists();
    impl->submit();
}

const FrameStats& Graphics::stats() const { return impl->stats; }

// Settled by ensureScreen(), so it describes the last drawing, not a window resized since.
bool Graphics::drawsOnWindow() const { return impl->screenOnWindow; }
std::int64_t Graphics::lastDrawnFrame() const { return impl->drawnFrame; }

// Blocks until the driver has carried out what was queued; submit() only flushes.
void Graphics::finish() {
    if (!impl->context) return;
    impl->context->makeCurrent();
    glFinish();
}

// The layouts go because their keys may be reused by the new scene's labels; the flag stops
// mayWaitForCamera() from leaving the old scene's picture up.
void Graphics::sceneChanged() {
    impl->layouts.clear();
    impl->sceneSwitched = true;
}

}  // namespace engine
