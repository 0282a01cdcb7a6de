#pragma once
// A small headless scene for the touch manipulators: a screen of a chosen size, an optional
// interface panel (an image covering the left half of the screen) that counts as "over the
// interface", and helpers that play finger events one frame at a time.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace faunix::testing {

class TouchFixture : public ::testing::Test {
protected:
    void SetUp() override {
        e.application().screenWidth = 1080;
        e.application().screenHeight = 720;
    }

    // An interface panel over the left half of the screen (x < width / 2).
    void addLeftPanel() {
        engine::Engine::BuildScope scope(e);
        engine::GameObject& canvas = e.activeScene().createObject("Canvas");
        canvas.addComponent<engine::RectTransform>();
        canvas.addComponent<engine::Canvas>();
        engine::GameObject& panel = canvas.createChild("Panel");
        auto& rect = panel.addComponent<engine::RectTransform>();
        rect.anchorMin = {0, 0};
        rect.anchorMax = {0.5f, 1};
        rect.sizeDelta = {0, 0};
        panel.addComponent<engine::Image>();
    }

    engine::Input& in() { return e.input(); }
    void begin(int finger, float x, float y) { in().touchBegin(finger, {x, y}); }
    void move(int finger, float x, float y) { in().touchMove(finger, {x, y}); }
    void end(int finger, float x, float y) { in().touchEnd(finger, {x, y}); }
    void frame() { e.step(); }

    // The turn about y in degrees, in -180..180.
    static float yaw(const engine::Transform& t) { return signedAngle(t.localEulerAngles().y); }
    static float pitch(const engine::Transform& t) { return signedAngle(t.localEulerAngles().x); }
    static float roll(const engine::Transform& t) { return signedAngle(t.localEulerAngles().z); }
    static float signedAngle(float degrees) {
        float a = std::fmod(degrees, 360.0f);
        if (a > 180) a -= 360;
        if (a < -180) a += 360;
        return a;
    }

    engine::Engine e;
};

}  // namespace faunix::testing
