// The engine's text layout: where lines break in every script the app shows, that right-to-left
// display text keeps its reading order, and how a label is fitted to its box.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Fonts.h"
#include "platform/ui/TextLayout.h"

namespace engine {
namespace {

std::string lineText(std::string_view text, const LaidLine& line) {
    return std::string(text.substr(line.begin, line.end - line.begin));
}

// The first code point of UTF-8 text.
char32_t firstCodePoint(std::string_view s) {
    const auto c = static_cast<unsigned char>(s[0]);
    if (c < 0x80) return c;
    const int n = (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
    char32_t v = c & (0x7F >> n);
    for (int k = 1; k < n; ++k) v = (v << 6) | (static_cast<unsigned char>(s[static_cast<std::size_t>(k)]) & 0x3F);
    return v;
}

class TextLayoutTest : public ::testing::Test {
protected:
    Fonts fonts;
    TextLayout layout{fonts};
    TextBlock block;
};

TEST_F(TextLayoutTest, BreaksLinesWhereTheScriptAllows) {
    struct Case {
        const char* what;
        std::string text;
        const char* font;
        int size;
        float width;
        bool spacesOnly;  // breaks only at spaces (the dropped spaces are all that is missing)
    };
    const Case cases[] = {
        {"English at spaces", "The zebra has black and white stripes and lives in Africa", "DejaVuSans", 20, 150, true},
        {"Japanese between characters", "アリはとても小さな昆虫で、大きな群れを作って暮らしています。",
         "NotoSansCJK-Regular", 20, 160, false},
        {"Chinese between characters", "蚂蚁是一种非常小的昆虫，它们成群结队地生活在一起。", "NotoSansCJK-Regular", 20,
         150, false},
        {"Thai between words, no spaces", "มดเป็นแมลงตัวเล็กที่อาศัยอยู่รวมกันเป็นกลุ่มใหญ่", "Loma", 20, 120, false},
        {"Korean at spaces", "개미는 아주 작은 곤충이고 큰 무리를 지어 함께 살아요", "NotoSansCJK-Regular", 20, 150,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_GT(layout.measure(c.text, c.font, c.size), c.width * 1.5f);
        layout.wrap(c.text, c.font, c.size, c.width, block);
        ASSERT_GE(block.lines.size(), 2u);
        std::string joined;
        for (const LaidLine& line : block.lines) {
            const std::string text = lineText(c.text, line);
            EXPECT_LE(line.width, c.width + 0.01f) << text;
            EXPECT_NEAR(line.width, layout.measure(text, c.font, c.size), 0.5f) << text;
            ASSERT_FALSE(text.empty());
            EXPECT_NE(text.back(), ' ');
            EXPECT_NE(text.front(), ' ');
            // Thai vowels and tones stay with their letter: no line starts with a combining mark.
            const char32_t first = firstCodePoint(text);
            EXPECT_FALSE(first == 0x0E31 || (first >= 0x0E34 && first <= 0x0E3A) ||
                         (first >= 0x0E47 && first <= 0x0E4E))
                << text;
            if (c.spacesOnly && !joined.empty()) joined += ' ';
            joined += text;
        }
        EXPECT_EQ(joined, c.text);  // nothing lost, nothing repeated, in reading order
    }
}

TEST_F(TextLayoutTest, RightToLeftDisplayTextIsFilledFromItsRightEnd) {
    // "שלום עולם גדול" in display order: the first word read is the rightmost.
    const std::string display = "לודג םלוע םולש";
    const float word = layout.measure("םלוע", "DejaVuSans", 20);
    layout.wrap(display, "DejaVuSans", 20, word * 1.2f, block);
    ASSERT_EQ(block.lines.size(), 3u);
    EXPECT_EQ(lineText(display, block.lines[0]), "םולש");
    EXPECT_EQ(lineText(display, block.lines[1]), "םלוע");
    EXPECT_EQ(lineText(display, block.lines[2]), "לודג");
    // The same string taken as logical order is filled from its start.
    layout.wrap(display, "DejaVuSans", 20, word * 1.2f, block, true);
    ASSERT_EQ(block.lines.size(), 3u);
    EXPECT_EQ(lineText(display, block.lines[0]), "לודג");
}

TEST_F(TextLayoutTest, FittingShrinksThenWrapsThenCutsWithAnEllipsis) {
    const std::string text = "Drag the letters into place";
    const float oneLine = layout.measure(text, "DejaVuSans", 24);
    const float lineHeight = [&] {
        layout.wrap("A", "DejaVuSans", 24, 1000, block);
        return block.lineHeight;
    }();
    struct Case {
        const char* what;
        TextBox box;
        int size;  // expected size (0: any between the minimum and the request)
        std::size_t lines;
        bool fits, ellipsis;
    };
    const Case cases[] = {
        {"fits as asked", {oneLine + 2, lineHeight + 1, 24, 14}, 24, 1, true, false},
        {"shrinks on one line", {oneLine * 0.8f, lineHeight + 1, 24, 14}, 0, 1, true, false},
        {"wraps when two lines fit", {oneLine * 0.7f, lineHeight * 2 + 1, 24, 14}, 24, 2, true, false},
        {"cut at the minimum", {oneLine * 0.3f, lineHeight * 0.8f, 24, 14}, 14, 1, false, true},
        {"a size under the minimum is kept", {oneLine * 2, lineHeight, 10, 14}, 10, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        layout.fit(text, "DejaVuSans", c.box, block);
        if (c.size)
            EXPECT_EQ(block.pixelSize, c.size);
        else
            EXPECT_TRUE(block.pixelSize >= 14 && block.pixelSize < 24) << block.pixelSize;
        EXPECT_EQ(block.lines.size(), c.lines);
        EXPECT_EQ(block.fits, c.fits);
        EXPECT_EQ(block.lines.back().ellipsis, c.ellipsis);
        EXPECT_LE(block.widest(), c.box.width + 0.01f);
        if (c.fits) {
            EXPECT_LE(block.height(), c.box.height + 0.01f);
        }
        EXPECT_GT(block.glyphs.size(), 0u);
    }
}

// A name keeps its words whole while any size down to the minimum allows it: whole words move to
// the next line; only a word wider than the box at the minimum is broken, and the block says so.
TEST_F(TextLayoutTest, AWordIsBrokenOnlyWhenItIsWiderThanTheBoxAtTheMinimum) {
    const float lineHeight = [&] {
        layout.wrap("A", "DejaVuSans", 14, 1000, block);
        return block.lineHeight;
    }();
    const float queen = layout.measure("Queen", "DejaVuSans", 14);
    const float elephant = layout.measure("Elephant", "DejaVuSans", 14);
    struct Case {
        const char* text;
        float width;
        std::size_t lines;
        bool broken;
    };
    const Case cases[] = {
        {"Elephant", elephant + 1, 1, false},
        {"Queen bee", queen + 1, 2, false},
        {"Elephant", elephant * 0.6f, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.width));
        layout.fit(c.text, "DejaVuSans", {c.width, lineHeight * 3, 28, 14}, block);
        EXPECT_EQ(block.lines.size(), c.lines);
        EXPECT_EQ(block.wordsBroken, c.broken);
        EXPECT_TRUE(block.fits);
    }
}

TEST_F(TextLayoutTest, CutRightToLeftTextKeepsItsReadingStart) {
    // Too long for its box at any size: the rightmost (first read) words stay, the ellipsis goes left.
    const std::string display = "לודג םלוע םולש";
    const float word = layout.measure("םולש", "DejaVuSans", 14);
    layout.fit(display, "DejaVuSans", {word * 1.6f, 10, 14, 14}, block);
    ASSERT_EQ(block.lines.size(), 1u);
    EXPECT_TRUE(block.lines[0].ellipsis);
    EXPECT_EQ(lineText(display, block.lines[0]), "םולש");
    EXPECT_LE(block.widest(), word * 1.6f + 0.01f);
}

TEST(LegibleMinimum, ScalesWithTheScreenHeight) {
    EXPECT_EQ(legibleMinimum(720), 14);
    EXPECT_EQ(legibleMinimum(1080), 21);
    EXPECT_EQ(legibleMinimum(360), 7);
}

}  // namespace
}  // namespace engine
