#pragma once
// Window: an SDL2 window with an OpenGL 3.3 core context, for drawing frames on a desktop. The
// Graphics back end draws straight onto the window when the screen is the window's size, else
// into its own screen picture, copied scaled onto the window.
//
//   create(title, width, height)  a resizable window; nullptr and *error ("no display: ...")
//                                 when there is no display or no such context.
//   drawableSize                  the window's size in pixels (0 x 0 while minimised).

#include <memory>
#include <string>

#include "platform/render/GlContext.h"

struct SDL_Window;

namespace engine {

class Window : public GlContext {
public:
    static std::unique_ptr<Window> create(const std::string& title, int width, int height,
                                          std::string* error = nullptr);
    ~Window() override;

    void makeCurrent() override;
    int presentFramebuffer() const override { return 0; }
    void presentSize(int& width, int& height) const override;
    void present() override;

    SDL_Window* handle() const { return window; }

private:
    Window(SDL_Window* sdlWindow, void* glContext) : window(sdlWindow), context(glContext) {}
    SDL_Window* window;
    void* context;
};

}  // namespace engine
