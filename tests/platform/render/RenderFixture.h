#pragma once
// A small headless frame: an engine with a tiny screen and drawing on, plus helpers to build
// the objects a test draws and to read the drawn pixels back.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Graphics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/world/Camera.h"

namespace engine::testing {

struct Rgb {
    int r, g, b;
};

inline Rgb rgbOf(std::uint32_t pixel) {
    return {static_cast<int>(pixel >> 24), static_cast<int>((pixel >> 16) & 255), static_cast<int>((pixel >> 8) & 255)};
}

inline bool near(Rgb a, Rgb b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline std::ostream& operator<<(std::ostream& out, Rgb c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

class RenderFixture : public ::testing::Test {
protected:
    static constexpr int width = 64;
    static constexpr int height = 48;

    Engine e{EngineSettings{.webSettleWait = 30}};  // a finished recording is there the next frame
    Graphics* graphics = nullptr;

    void SetUp() override {
        e.application().screenWidth = width;
        e.application().screenHeight = height;
        graphics = &e.service<Graphics>();
        std::string error;
        ASSERT_TRUE(graphics->startHeadless(&error)) << error;
    }

    Rgb pixel(int x, int y) { return rgbOf(graphics->screen().pixel(x, y)); }

    // A camera at the origin looking along +z, clearing to `background`.
    Camera& camera(Color background, std::string name = "Camera") {
        GameObject& o = e.activeScene().createObject(std::move(name));
        Camera& c = o.addComponent<Camera>();
        c.backgroundColor = background;
        return c;
    }

    // A root canvas filling the screen.
    GameObject& canvas(std::string name = "Canvas", int sortingOrder = 0) {
        GameObject& o = e.activeScene().createObject(std::move(name));
        o.addComponent<RectTransform>();
        o.addComponent<Canvas>().sortingOrder = sortingOrder;
        return o;
    }

    // A child placed by anchors (fractions of the parent), stretched with it.
    static GameObject& area(GameObject& parent, std::string name, Vector2 anchorMin, Vector2 anchorMax) {
        GameObject& o = parent.createChild(std::move(name));
        auto& rt = o.addComponent<RectTransform>();
        rt.anchorMin = anchorMin;
        rt.anchorMax = anchorMax;
        rt.sizeDelta = {0, 0};
        return o;
    }
};

}  // namespace engine::testing
