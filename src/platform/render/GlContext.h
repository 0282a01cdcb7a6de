#pragma once
// GlContext: an OpenGL 3.3 core context the frame drawer renders with.
//
//   createHeadlessContext   EGL on Mesa's surfaceless platform: no display, no window; drawing
//                           goes into framebuffer objects (tests, scripted runs, video).
//   WindowContext           an SDL2 window with its own context; present() shows the frame.
// A context is made current on creation and stays current on the thread that made it.

#include <memory>
#include <string>

namespace engine {

class GlContext {
public:
    virtual ~GlContext() = default;
    virtual void makeCurrent() = 0;
    // The framebuffer a finished frame is drawn or copied to before present(); 0 for a window,
    // none (-1) for a headless context.
    virtual int presentFramebuffer() const { return -1; }
    // Width and height of the present framebuffer in pixels.
    virtual void presentSize(int& width, int& height) const { width = height = 0; }
    virtual void present() {}
    // "4.5 (Core Profile) Mesa 22.3.6 / llvmpipe (...)".
    std::string description() const;
};

// nullptr and *error ("no EGL display", "no OpenGL 3.3 core context: ...") when there is none.
std::unique_ptr<GlContext> createHeadlessContext(std::string* error = nullptr);

}  // namespace engine
