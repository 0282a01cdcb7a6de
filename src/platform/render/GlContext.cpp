/*
 * Creates an OpenGL 3.3 core context that needs no window and names the driver behind it.
 * createHeadlessContext takes the shared display, creates a context on it, makes it current on the
 * calling thread and only then wraps it in a HeadlessContext. That object owns the context but not
 * the display, which outlives it. A failure comes back as nullptr, with a message in *error if the
 * caller passed one.
 */
#include "platform/render/GlContext.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

namespace engine {

// Needs a current context: glGetString returns null without one, and the text then reads "?".
std::string GlContext::description() const {
    auto text = [](GLenum name) {
        const GLubyte* value = glGetString(name);
        return value ? std::string(reinterpret_cast<const char*>(value)) : std::string("?");
    };
    return text(GL_VERSION) + " / " + text(GL_RENDERER);
}

namespace {

class HeadlessContext : public GlContext {
public:
    HeadlessContext(EGLDisplay eglDisplay, EGLContext eglContext) : display(eglDisplay), context(eglContext) {}
    // Lets go of the context first, because EGL puts off destroying one that is still current.
    ~HeadlessContext() override {
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display, context);
    }
    void makeCurrent() override { eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context); }

private:
    EGLDisplay display;
    EGLContext context;
};

bool fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// The process's EGL display, initialised once and kept: terminating it unloads the driver, and
// the next context would pay for loading it again.
EGLDisplay sharedDisplay(std::string* error) {
    // The outcome of the first attempt is kept, failure included: later calls report the same
    // problem without trying again.
    static EGLDisplay display = EGL_NO_DISPLAY;
    static std::string problem;
    static bool tried = false;
    if (!tried) {
        tried = true;
        if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
            problem = "no EGL surfaceless platform (Mesa's EGL is missing)";
        } else {
            EGLDisplay d = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            EGLint major = 0, minor = 0;
            if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor))
                problem = "no EGL display";
            else if (!eglBindAPI(EGL_OPENGL_API))
                problem = "EGL has no desktop OpenGL";
            else
                display = d;
        }
    }
    if (display == EGL_NO_DISPLAY) fail(error, problem);
    return display;
}

}  // namespace

std::unique_ptr<GlContext> createHeadlessContext(std::string* error) {
    EGLDisplay display = sharedDisplay(error);
    if (display == EGL_NO_DISPLAY) return nullptr;
    const EGLint attributes[] = {
        EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    // No framebuffer configuration is chosen, since drawing goes into framebuffer objects.
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) {
        fail(error, "no OpenGL 3.3 core context");
        return nullptr;
    }
    // No HeadlessContext owns the context yet, so it is destroyed by hand here.
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        eglDestroyContext(display, context);
        fail(error, "the OpenGL context cannot be made current");
        return nullptr;
    }
    return std::make_unique<HeadlessContext>(display, context);
}

}  // namespace engine
