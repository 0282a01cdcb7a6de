// The camera's picture behind a view: converted once per new picture, then copied into the view
// pixel for pixel where it fits, else scaled on the CPU once per picture and copied; scaled by
// the graphics card only onto the window's own framebuffer (a copy there cannot be written into).
#include <epoxy/gl.h>

#include <array>
#include <cmath>

#include "platform/core/CameraFrame.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/render/PixelConversion.h"
#include "platform/render/detail/GraphicsImpl.h"

namespace engine {

// The part of the picture a view shows (from its top-left).
Rect Graphics::Impl::feedUv(const Rect& view, int pictureWidth, int pictureHeight) {
    // Aspect fill: the picture covers the view, its overflow cut evenly on both sides.
    const float viewAspect = view.width / view.height;
    const float frameAspect = static_cast<float>(pictureWidth) / static_cast<float>(pictureHeight);
    Rect uv{0, 0, 1, 1};
    if (frameAspect > viewAspect) {
        uv.width = viewAspect / frameAspect;
        uv.x = (1 - uv.width) / 2;
    } else {
        uv.height = frameAspect / viewAspect;
        uv.y = (1 - uv.height) / 2;
    }
    return uv;
}

// The camera's latest picture (RGB, rows from the top) converted once per new picture into
// RGBA rows from the bottom, a texture's own layout: the driver copies it as it is, and the
// copy into the view needs no flip. False when there is no picture to draw.
bool Graphics::Impl::cameraPicture() {
    const CameraFrame* frame = engine.findService<CameraFrame>();
    if (!frame || !frame->hasPicture()) return false;
    const CameraPicture& p = frame->picture();
    if (p.width > maxTextureSize || p.height > maxTextureSize) return false;
    if (cameraConverted && cameraSequence == frame->sequence()) return true;
    rgbTopDownToRgbaBottomUp(p.rgb.data(), p.width, p.height, cameraRgba);
    cameraWidth = p.width;
    cameraHeight = p.height;
    cameraSequence = frame->sequence();
    cameraConverted = true;
    return true;
}

// The converted picture as a texture (with a framebuffer to copy from), refilled when it changed.
GLuint Graphics::Impl::cameraPictureId() {
    if (!cameraPicture()) return 0;
    if (cameraTexture && textureSequence == cameraSequence) return cameraTexture;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (cameraTexture && textureWidth == cameraWidth && textureHeight == cameraHeight) {
        glBindTexture(GL_TEXTURE_2D, cameraTexture);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, cameraWidth, cameraHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                        cameraRgba.data());
    } else {
        if (cameraTexture) glDeleteTextures(1, &cameraTexture);
        cameraTexture = newTexture(cameraWidth, cameraHeight, GL_RGBA8, GL_RGBA, cameraRgba.data());
        if (!cameraFramebuffer) glGenFramebuffers(1, &cameraFramebuffer);
        GLint drawing = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawing);
        glBindFramebuffer(GL_FRAMEBUFFER, cameraFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, cameraTexture, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawing));
        textureWidth = cameraWidth;
        textureHeight = cameraHeight;
    }
    textureSequence = cameraSequence;
    return cameraTexture;
}

// Rows of `pixels` (RGBA, `rowLength` pixels a row) from (sx, sy) into the texture `color` at
// (dx, dy), width x height.
void Graphics::Impl::copyIntoTarget(GLuint color, const std::uint8_t* pixels, int rowLength, int sx, int sy, int dx,
                                    int dy, int width, int height) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, sx);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, sy);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexSubImage2D(GL_TEXTURE_2D, 0, dx, dy, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
}

// The camera's picture behind a view, copied straight into the target: cheaper than drawing it.
// Sampled point by point when it maps texel to pixel, filtered when it is scaled. `scissor`
// is the view's rectangle the camera draws within (x, y, width, height).
// The camera's picture into the view `c` draws on, whose colour is the texture `color` (0: a
// framebuffer without one, copied into).
void Graphics::Impl::drawFeed(const CameraItem& c, const GLint scissor[4], GLuint color) {
    if (!cameraPicture()) return;
    const Rect& uv = c.feedUv;  // from the picture's top-left
    const Rect& v = c.viewport;
    const auto w = static_cast<float>(cameraWidth), h = static_cast<float>(cameraHeight);
    const GLint sx0 = static_cast<GLint>(std::lround(uv.x * w)), sx1 = static_cast<GLint>(std::lround(uv.xMax() * w));
    const GLint sy0 = static_cast<GLint>(std::lround((1 - uv.yMax()) * h)),
                sy1 = static_cast<GLint>(std::lround((1 - uv.y) * h));
    const GLint dx0 = static_cast<GLint>(std::lround(v.x)), dx1 = static_cast<GLint>(std::lround(v.xMax()));
    const GLint dy0 = static_cast<GLint>(std::lround(v.y)), dy1 = static_cast<GLint>(std::lround(v.yMax()));
    const bool oneToOne = sx1 - sx0 == dx1 - dx0 && sy1 - sy0 == dy1 - dy0;
    // A copy that stays inside the view needs no scissor; without it the driver copies the
    // rows as they are instead of drawing them.
    const bool inside =
        dx0 >= scissor[0] && dy0 >= scissor[1] && dx1 <= scissor[0] + scissor[2] && dy1 <= scissor[1] + scissor[3];
    if (inside && color) {
        if (oneToOne) {
            // Pixel for pixel: the rows go straight from memory into the target, one copy instead
            // of an upload and a copy.
            copyIntoTarget(color, cameraRgba.data(), cameraWidth, sx0, sy0, dx0, dy0, dx1 - dx0, dy1 - dy0);
            return;
        }
        // Scaled on the CPU once per picture and view, then copied as above: a filtered copy by a
        // software renderer costs several times as much, every frame.
        const std::array<int, 6> key{sx0, sy0, sx1 - sx0, sy1 - sy0, dx1 - dx0, dy1 - dy0};
        if (scaledSequence != cameraSequence || scaledKey != key) {
            scaleRgba(cameraRgba.data(), cameraWidth, cameraHeight, sx0, sy0, sx1 - sx0, sy1 - sy0, dx1 - dx0,
                      dy1 - dy0, scaledRgba);
            scaledSequence = cameraSequence;
            scaledKey = key;
        }
        if (!scaledRgba.empty()) {
            copyIntoTarget(color, scaledRgba.data(), dx1 - dx0, 0, 0, dx0, dy0, dx1 - dx0, dy1 - dy0);
            return;
        }
    }
    if (!cameraPictureId()) return;
    if (inside) glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, cameraFramebuffer);
    glBlitFramebuffer(sx0, sy0, sx1, sy1, dx0, dy0, dx1, dy1, GL_COLOR_BUFFER_BIT, oneToOne ? GL_NEAREST : GL_LINEAR);
    if (inside) glEnable(GL_SCISSOR_TEST);
}

// Whether this frame may leave the last drawn picture on the screen (see Graphics::cameraPacing).
bool Graphics::Impl::mayWaitForCamera() {
    const std::int64_t frame = engine.frameCount();
    if (settings.cameraPacing <= 0 || drawnFrame < 0 || frame - drawnFrame >= settings.cameraPacing) return false;
    if (sceneSwitched || !kept.empty() || screenReadFrame == drawnFrame) return false;
    const Application& app = engine.application();
    if (app.screenWidth != screenWidth || app.screenHeight != screenHeight) return false;
    bool feedShown = false;
    for (const CameraItem& c : cameras) feedShown |= c.showFeed;
    const CameraFrame* camera = engine.findService<CameraFrame>();
    if (!feedShown || !cameraConverted || !camera || !camera->hasPicture() || camera->sequence() != cameraSequence)
        return false;
    const Input& input = engine.input();
    if (input.touchCount() > 0 || input.anyKeyDown()) return false;
    for (int button = 0; button < 3; ++button)
        if (input.getMouseButton(button) || input.getMouseButtonUp(button)) return false;
    return true;
}

}  // namespace engine
