#include "platform/render/Window.h"

#include <SDL.h>

namespace engine {

std::unique_ptr<Window> Window::create(const std::string& title, int width, int height, std::string* error) {
    auto fail = [&](const std::string& what) -> std::unique_ptr<Window> {
        if (error) *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    // The video system and its OpenGL library stay loaded for the rest of the process once a
    // window has opened: unloading the driver and loading it again for the next window is slow,
    // and some drivers do not clean up after themselves.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("no display");
    static bool libraryLoaded = false;
    if (!libraryLoaded) {
        if (SDL_GL_LoadLibrary(nullptr) != 0) return fail("no OpenGL library");
        libraryLoaded = true;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Depth and stencil as the frame drawer's own framebuffers have them, so it can draw on the
    // window's directly.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return fail("no window");
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        auto result = fail("no OpenGL 3.3 core context");
        SDL_DestroyWindow(window);
        return result;
    }
    SDL_GL_MakeCurrent(window, context);
    SDL_GL_SetSwapInterval(0);
    return std::unique_ptr<Window>(new Window(window, context));
}

Window::~Window() {
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    SDL_DestroyWindow(window);
}

void Window::makeCurrent() { SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(context)); }

void Window::presentSize(int& width, int& height) const {
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) {
        width = height = 0;
        return;
    }
    SDL_GL_GetDrawableSize(window, &width, &height);
}

void Window::present() { SDL_GL_SwapWindow(window); }

}  // namespace engine
