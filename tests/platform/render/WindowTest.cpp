// The desktop window: without a display it says so; on SDL's offscreen video driver (no display
// needed) frames are drawn through the window's own context, on the window itself or copied onto
// it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>
#include <utility>

#include "platform/core/CameraFrame.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/Window.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/world/Camera.h"
#include "platform/world/Renderer.h"

namespace engine::testing {
namespace {

// Sets an environment variable for one test and puts the old value back.
struct ScopedEnv {
    std::string name, old;
    bool had;
    ScopedEnv(const char* n, const char* value) : name(n), had(std::getenv(n) != nullptr) {
        if (had) old = std::getenv(n);
        if (value)
            setenv(n, value, 1);
        else
            unsetenv(n);
    }
    ~ScopedEnv() {
        if (had)
            setenv(name.c_str(), old.c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};

// A root canvas over the whole screen, and a child of `parent` stretched between two anchors.
GameObject& screenCanvas(Engine& e) {
    GameObject& canvas = e.activeScene().createObject("Canvas");
    canvas.addComponent<RectTransform>();
    canvas.addComponent<Canvas>();
    return canvas;
}

GameObject& anchored(GameObject& parent, std::string name, Vector2 anchorMin, Vector2 anchorMax) {
    GameObject& child = parent.createChild(std::move(name));
    auto& rt = child.addComponent<RectTransform>();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.sizeDelta = {0, 0};
    return child;
}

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
        anchored(screenCanvas(e), "Left", {0, 0}, {0.5f, 1}).addComponent<Image>().color = Color::red();
    }
    e.runFrames(2);
    EXPECT_EQ(graphics.screen().pixel(10, 10), 0xFF0000FFu);
    EXPECT_EQ(graphics.screen().pixel(50, 10), 0x000000FFu);
    int w = 0, h = 0;
    graphics.context()->presentSize(w, h);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 48);
}

// The camera's picture (64 x 48: a cyan top half over a magenta one) behind two boxes, the nearer
// one in front, and a masked panel: the picture's copy, depth and stencil at work.
void buildDepthAndMaskScene(Engine& e) {
    CameraPicture picture{64, 48, std::vector<std::uint8_t>(64 * 48 * 3, 255)};
    for (int i = 0; i < 64 * 48; ++i) picture.rgb[static_cast<std::size_t>(i) * 3 + (i < 64 * 24 ? 0 : 1)] = 0;
    e.service<CameraFrame>().submit(picture, 0);
    Engine::BuildScope build(e);
    Camera& camera = e.activeScene().createObject("Camera").addComponent<Camera>();
    camera.backgroundColor = Color::blue();
    camera.showCameraFeed = true;
    for (const auto& [name, x, z, colour] :
         {std::tuple{"Near", -0.3f, 3.0f, Color::red()}, std::tuple{"Far", 0.3f, 4.0f, Color::green()}}) {
        GameObject& box = e.activeScene().createObject(name);
        box.transform().setLocalPosition({x, -0.5f, z});
        auto& renderer = box.addComponent<MeshRenderer>();
        renderer.mesh = "NoSuchModel";
        renderer.color = colour;
    }
    GameObject& panel = anchored(screenCanvas(e), "Panel", {0, 0}, {0.25f, 0.5f});
    panel.addComponent<Image>().color = Color::white();
    panel.addComponent<Mask>().showMaskGraphic = false;
    GameObject& content = anchored(panel, "Content", {0, 0}, {3, 2});
    content.addComponent<Image>().color = {1, 1, 0, 1};
}

// Drawn on the window itself (the screen is the window's size) or into a picture of its own (it
// is not), the screen reads back as the same frame drawn headless, also between frames.
TEST(WindowTest, TheWindowsFramesMatchHeadlessOnesWhetherDrawnOnItOrCopiedOntoIt) {
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    for (const auto& [screenWidth, screenHeight] : {std::pair{64, 48}, std::pair{32, 24}}) {
        SCOPED_TRACE(screenWidth);
        Engine headless;
        headless.application().screenWidth = screenWidth;
        headless.application().screenHeight = screenHeight;
        std::string error;
        ASSERT_TRUE(headless.service<Graphics>().startHeadless(&error)) << error;
        buildDepthAndMaskScene(headless);
        headless.runFrames(2);
        const Texture& expected = headless.service<Graphics>().screen();

        auto window = Window::create("Faunix", 64, 48, &error);
        ASSERT_NE(window, nullptr) << error;
        Engine e;
        e.application().screenWidth = screenWidth;
        e.application().screenHeight = screenHeight;
        Graphics& graphics = e.service<Graphics>();
        ASSERT_TRUE(graphics.start(std::move(window), &error)) << error;
        buildDepthAndMaskScene(e);
        e.runFrames(2);
        EXPECT_EQ(graphics.drawsOnWindow(), screenWidth == 64);
        const Texture& drawn = graphics.screen();
        ASSERT_EQ(drawn.width(), screenWidth);
        ASSERT_EQ(drawn.height(), screenHeight);
        int differing = 0;
        for (int y = 0; y < screenHeight; ++y)
            for (int x = 0; x < screenWidth; ++x) differing += drawn.pixel(x, y) != expected.pixel(x, y);
        EXPECT_EQ(differing, 0);
        // The scene does show what is compared: both boxes, the clipped panel, the background.
        const auto shows = [&](const Texture& t, std::uint32_t colour) {
            for (int y = 0; y < t.height(); ++y)
                for (int x = 0; x < t.width(); ++x)
                    if (t.pixel(x, y) == colour) return true;
            return false;
        };
        const auto reddish = [&](const Texture& t, bool red) {
            for (int y = 0; y < t.height(); ++y)
                for (int x = 0; x < t.width(); ++x) {
                    const Rgb c = rgbOf(t.pixel(x, y));
                    if ((red ? c.r : c.g) > 100 && (red ? c.g : c.r) < 10 && c.b < 10) return true;
                }
            return false;
        };
        EXPECT_TRUE(shows(drawn, 0xFFFF00FFu));
        EXPECT_TRUE(shows(drawn, 0x00FFFFFFu));
        EXPECT_TRUE(shows(drawn, 0xFF00FFFFu));
        EXPECT_TRUE(reddish(drawn, true));
        EXPECT_TRUE(reddish(drawn, false));

        // The next frame reads back as itself.
        e.findObject("Canvas/Panel")->setActive(false);
        e.step();
        EXPECT_FALSE(shows(graphics.screen(), 0xFFFF00FFu));
    }
}

}  // namespace
}  // namespace engine::testing
