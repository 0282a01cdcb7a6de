// Read-back: the screen, a render texture and the kept camera pictures, copied from the graphics
// card on request after a frame.
#include <epoxy/gl.h>

#include <algorithm>

#include "platform/render/detail/GraphicsImpl.h"
#include "platform/world/Camera.h"

namespace engine {

// Only the framebuffer and its attachments go; the entry keeps its camera and sizes, so the caller
// must go on to erase the entry or rebuild the framebuffer.
void Graphics::Impl::releaseKept(KeptPicture& k) { releaseFramebuffer(k.framebuffer, k.color, k.depth); }

// Finds the entry by the camera's address and returns a pointer to the entry itself, so callers
// update it in place.
Graphics::Impl::KeptPicture* Graphics::Impl::keptFor(const Camera& camera) {
    for (KeptPicture& k : kept)
        if (k.camera.get() == &camera) return &k;
    return nullptr;
}

// After a kept camera drew onto the screen: a copy of the screen as it stands.
void Graphics::Impl::keepScreenAfter(const Camera& camera) {
    KeptPicture* k = keptFor(camera);
    if (!k) return;
    // The copy follows the screen's size: a resize rebuilds it, so the blit below always has equal
    // rectangles and never scales.
    if (!k->framebuffer || k->width != screenWidth || k->height != screenHeight) {
        releaseKept(*k);
        makeFramebuffer(screenWidth, screenHeight, k->framebuffer, k->color, k->depth);
        k->width = screenWidth;
        k->height = screenHeight;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screenFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, k->framebuffer);
    glBlitFramebuffer(0, 0, screenWidth, screenHeight, 0, 0, screenWidth, screenHeight, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    // Binds both targets back to the screen; without it, later drawing would land in the copy.
    glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer);
    // cameraPicture() compares this stamp with the last drawn frame to tell a current copy from an
    // old one.
    k->drawnFrame = engine.frameCount();
}

// Needs the context current and `into` already at the framebuffer's size, since its width and
// height set how much is read. Rows arrive bottom first.
void Graphics::Impl::readFramebuffer(GLuint framebuffer, Texture& into) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    // Rows are packed without padding: with an alignment of 8, a row of 3 pixels would take 16
    // bytes instead of 12.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, into.width(), into.height(), GL_RGBA, GL_UNSIGNED_BYTE, into.rgba().data());
}

const Texture& Graphics::screen() {
    Impl& d = *impl;
    if (!d.context || d.drawnFrame < 0) return d.screenPixels;
    // Reads at most once per drawn frame: further calls return the stored pixels until a new frame
    // is drawn or the size changes.
    if (d.screenReadFrame != d.drawnFrame || d.screenPixels.width() != d.screenWidth ||
        d.screenPixels.height() != d.screenHeight) {
        d.context->makeCurrent();
        if (d.screenPixels.width() != d.screenWidth || d.screenPixels.height() != d.screenHeight)
            d.screenPixels = Texture(d.screenWidth, d.screenHeight, "Screen");
        d.readFramebuffer(d.screenFramebuffer, d.screenPixels);
        d.screenReadFrame = d.drawnFrame;
    }
    return d.screenPixels;
}

std::shared_ptr<Texture> Graphics::readPixels(const RenderTexture& texture) {
    Impl& d = *impl;
    if (!d.context) return nullptr;
    auto it = d.targets.find(&texture);
    // Targets are keyed by address, which a new texture may reuse after the old one is destroyed;
    // the owner check rejects such a leftover entry.
    if (it == d.targets.end() || it->second.owner.expired() || it->second.owner.lock().get() != &texture)
        return nullptr;
    d.context->makeCurrent();
    auto pixels = std::make_shared<Texture>(it->second.width, it->second.height, texture.name);
    d.readFramebuffer(it->second.framebuffer, *pixels);
    return pixels;
}

void Graphics::keepCameraPicture(const Camera& camera) {
    Impl& d = *impl;
    // Entries of destroyed cameras are swept out first, while a camera already listed keeps its
    // single entry.
    std::erase_if(d.kept, [&](Impl::KeptPicture& k) {
        if (k.camera) return false;
        if (d.context) {
            d.context->makeCurrent();
            d.releaseKept(k);
        }
        return true;  // its camera is gone
    });
    if (!d.keptFor(camera)) {
        Impl::KeptPicture& k = d.kept.emplace_back();
        k.camera = Ref<const Camera>(camera);
    }
}

void Graphics::forgetCameraPicture(const Camera& camera) {
    Impl& d = *impl;
    std::erase_if(d.kept, [&](Impl::KeptPicture& k) {
        if (k.camera && k.camera.get() != &camera) return false;
        if (d.context) {
            d.context->makeCurrent();
            d.releaseKept(k);
        }
        return true;
    });
}

const Texture* Graphics::cameraPicture(const Camera& camera) {
    Impl& d = *impl;
    Impl::KeptPicture* k = d.keptFor(camera);
    if (!d.context || !k) return nullptr;
    // A camera with its own target is read afresh on every call; the entry holds the result, so
    // the pointer lasts until the next such call.
    if (camera.targetTexture) {
        k->targetPixels = readPixels(*camera.targetTexture);
        return k->targetPixels.get();
    }
    // A copy from an earlier frame is not offered: if the camera last drew in frame 7 and the last
    // drawn frame is 8, the result is nullptr.
    if (k->drawnFrame < 0 || k->drawnFrame != d.drawnFrame) return nullptr;
    if (k->readFrame != k->drawnFrame) {
        d.context->makeCurrent();
        if (k->pixels.width() != k->width || k->pixels.height() != k->height)
            k->pixels = Texture(k->width, k->height, "CameraPicture");
        d.readFramebuffer(k->framebuffer, k->pixels);
        k->readFrame = k->drawnFrame;
    }
    return &k->pixels;
}

}  // namespace engine
