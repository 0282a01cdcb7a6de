// Drawn text: glyphs land inside the label's rectangle and nowhere else, in every script the app
// shows; alignment places them; stacked Thai marks are positioned by shaping.

#include <gtest/gtest.h>

#include <string>

#include "platform/Text.h"
#include "platform/render/RenderFixture.h"

namespace engine::testing {
namespace {

class TextDrawTest : public RenderFixture {
protected:
    Text* label = nullptr;
    RectTransform* box = nullptr;

    void SetUp() override {
        RenderFixture::SetUp();
        Engine::BuildScope build(e);
        GameObject& o = area(canvas(), "Label", {0.25f, 0.25f}, {0.75f, 0.75f});  // 16..48 x 12..36
        box = o.getComponent<RectTransform>();
        label = &o.addComponent<Text>();
        label->color = Color::white();
        label->fontSize = 12;
        label->alignment = TextAnchor::MiddleCenter;
    }

    struct Ink {
        int inside = 0, outside = 0;
        int top = -1;  // highest row with ink
        int left = width, right = -1;
    };
    Ink ink() {
        Ink result;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                if (pixel(x, y).r < 60) continue;
                const bool in = x >= 16 && x < 48 && y >= 12 && y < 36;
                (in ? result.inside : result.outside)++;
                result.top = std::max(result.top, y);
                result.left = std::min(result.left, x);
                result.right = std::max(result.right, x);
            }
        return result;
    }
};

TEST_F(TextDrawTest, GlyphsStayInsideTheLabelInEveryScript) {
    struct Case {
        const char* text;
        const char* font;
    };
    const Case cases[] = {
        {"Ab", "LiberationSans"},          // not installed: falls back
        {"\xEF\xBB\xBB\xEF\xBA\x8E", "DejaVuSans"},  // Arabic presentation forms, display order
        {"\xE0\xB8\x81\xE0\xB8\xB5", "Loma"},        // Thai with a vowel mark
        {"\xEA\xB0\x80", "DejaVuSans"},              // Korean: the CJK fallback
        {"A\nB", "DejaVuSans"},
    };
    for (const Case& c : cases) {
        label->text = c.text;
        label->font = c.font;
        e.step();
        const Ink found = ink();
        EXPECT_GT(found.inside, 4) << c.text;
        EXPECT_EQ(found.outside, 0) << c.text;
    }
    label->text = "";
    e.step();
    EXPECT_EQ(ink().inside, 0);
}

TEST_F(TextDrawTest, AlignmentPlacesTheTextInItsBox) {
    label->text = "ab";
    label->alignment = TextAnchor::UpperLeft;
    e.step();
    const Ink upperLeft = ink();
    label->alignment = TextAnchor::LowerRight;
    e.step();
    const Ink lowerRight = ink();
    EXPECT_LE(upperLeft.left, 18);
    EXPECT_GE(upperLeft.top, 32);
    EXPECT_GE(lowerRight.right, 45);
    EXPECT_LE(lowerRight.top, 24);
}

TEST_F(TextDrawTest, StackedThaiMarksRiseAboveASingleMark) {
    label->font = "Loma";
    label->fontSize = 16;
    label->text = "\xE0\xB8\x81\xE0\xB8\xB5";  // ko kai + sara ii
    e.step();
    const int oneMark = ink().top;
    label->text = "\xE0\xB8\x81\xE0\xB8\xB5\xE0\xB9\x88";  // + mai ek, stacked on the vowel
    e.step();
    EXPECT_GT(ink().top, oneMark + 1);
}

}  // namespace
}  // namespace engine::testing
