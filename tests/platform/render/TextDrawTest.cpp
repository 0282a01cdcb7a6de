// Drawn text: glyphs land inside the label's rectangle and nowhere else, in every script the app
// shows; alignment places them; stacked Thai marks are positioned by shaping.

#include <gtest/gtest.h>

#include <string>

#include "platform/render/RenderFixture.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Text.h"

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
        {"Ab", "LiberationSans"},                    // not installed: falls back
        {"\xEF\xBB\xBB\xEF\xBA\x8E", "DejaVuSans"},  // Arabic presentation forms, display order
        {"\xE0\xB8\x81\xE0\xB8\xB5", "Loma"},        // Thai with a vowel mark
        {"\xEA\xB0\x80", "DejaVuSans"},              // Korean: the CJK fallback
        {"A\nB", "DejaVuSans"},
        {"Hippopotamus", "DejaVuSans"},  // one word wider than the box: cut at its sides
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

// Immediate-mode labels: size and colour markup applies, tags are not drawn as text.
TEST_F(TextDrawTest, GuiLabelMarkupIsAppliedNotDrawn) {
    label->setEnabled(false);
    struct Drawer : Component {
        std::string text;
        GuiStyle style;
        void onGUI() override { engine().service<Gui>().label({2, 2, 60, 44}, text, style); }
    };
    Drawer* drawer = nullptr;
    {
        Engine::BuildScope build(e);
        drawer = &e.activeScene().createObject("Gui").addComponent<Drawer>();
    }
    struct Drawn {
        int ink = 0, red = 0, right = -1;
    };
    auto draw = [&](const std::string& text, bool richText = true) {
        drawer->text = text;
        drawer->style.fontSize = 12;
        drawer->style.richText = richText;
        e.step();
        Drawn d;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const Rgb p = pixel(x, y);
                if (p.r < 60) continue;
                ++d.ink;
                if (p.g < 40 && p.b < 40) ++d.red;
                d.right = std::max(d.right, x);
            }
        return d;
    };
    const Drawn plain = draw("ab");
    const Drawn bold = draw("<b>ab</b>");
    EXPECT_EQ(bold.ink, plain.ink);
    EXPECT_EQ(bold.right, plain.right);
    EXPECT_GT(draw("<size=24>ab</size>").ink, plain.ink * 2);
    const Drawn red = draw("<color=#ff0000>ab</color>");
    EXPECT_GT(red.red, plain.ink / 2);
    EXPECT_GT(draw("<b>ab</b>", false).right, plain.right + 10);  // markup off: the tags are text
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
