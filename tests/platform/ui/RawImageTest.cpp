// RawImage: an interface picture of a texture or a camera's render texture; a ray cast target like
// an Image.

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"

namespace engine {
namespace {

TEST(RawImageTest, BlocksRaysWhileEnabledAndARayTarget) {
    Engine e;
    RawImage* picture = nullptr;
    {
        Engine::BuildScope build(e);
        GameObject& canvas = e.activeScene().createObject("Canvas");
        canvas.addComponent<RectTransform>();
        canvas.addComponent<Canvas>();
        GameObject& eye = canvas.createChild("LeftEye");
        auto& rect = eye.addComponent<RectTransform>();
        rect.anchorMin = {0, 0};
        rect.anchorMax = {0.5f, 1};
        // With no extra size the rectangle is exactly the span of its anchors, the left half of
        // the canvas.
        rect.sizeDelta = {0, 0};
        picture = &eye.addComponent<RawImage>();
    }
    e.step();
    auto& events = e.service<EventSystem>();
    // One point on each side of the picture's right edge at half the screen width. This holds
    // while the default screen is wider than 800 and narrower than 3000.
    const Vector2 left{400, 500}, right{1500, 500};
    ASSERT_EQ(events.raycastAll(left).size(), 1u);
    EXPECT_EQ(events.raycastAll(left)[0]->name(), "LeftEye");
    EXPECT_TRUE(events.raycastAll(right).empty());

    picture->raycastTarget = false;
    EXPECT_TRUE(events.raycastAll(left).empty());
    // Switched back on first, so that the next miss can only come from the disabled component. No
    // frame runs between these changes: the ray cast has to see them at once.
    picture->raycastTarget = true;
    picture->setEnabled(false);
    EXPECT_TRUE(events.raycastAll(left).empty());
}

}  // namespace
}  // namespace engine
