// The desktop window: without a display it says so; on SDL's offscreen video driver (no display
// needed) frames are drawn through the window's own context and copied onto it.

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/Image.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/Window.h"

namespace engine::testing {
namespace {

// Sets an environment variable for one test and puts the old value back.
struct ScopedEnv {
    std::string name, old;
    bool had;
    ScopedEnv(const char* n, const char* value) : name(n), had(std::getenv(n) != nullptr) {
        if (had) old = std::getenv(n);
        if (value) setenv(n, value, 1);
        else unsetenv(n);
    }
    ~ScopedEnv() {
        if (had) setenv(name.c_str(), old.c_str(), 1);
        else unsetenv(name.c_str());
    }
};

TEST(WindowTest, WithoutADisplayCreationFailsWithAReason) {
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    ScopedEnv display("DISPLAY", nullptr);
    std::string error;
    EXPECT_EQ(Window::create("Faunix", 64, 48, &error), nullptr);
    EXPECT_EQ(error.rfind("no display: ", 0), 0u) << error;
}

TEST(WindowTest, FramesAreDrawnThroughTheWindowsContext) {
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    std::string error;
    auto window = Window::create("Faunix", 64, 48, &error);
    ASSERT_NE(window, nullptr) << error;
    Engine e;
    e.application().screenWidth = 64;
    e.application().screenHeight = 48;
    Graphics& graphics = e.service<Graphics>();
    ASSERT_TRUE(graphics.start(std::move(window), &error)) << error;
    {
        Engine::BuildScope build(e);
        GameObject& canvas = e.activeScene().createObject("Canvas");
        canvas.addComponent<RectTransform>();
        canvas.addComponent<Canvas>();
        GameObject& left = canvas.createChild("Left");
        auto& rt = left.addComponent<RectTransform>();
        rt.anchorMin = {0, 0};
        rt.anchorMax = {0.5f, 1};
        rt.sizeDelta = {0, 0};
        left.addComponent<Image>().color = Color::red();
    }
    e.runFrames(2);
    EXPECT_EQ(graphics.screen().pixel(10, 10), 0xFF0000FFu);
    EXPECT_EQ(graphics.screen().pixel(50, 10), 0x000000FFu);
    int w = 0, h = 0;
    graphics.context()->presentSize(w, h);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 48);
}

}  // namespace
}  // namespace engine::testing
