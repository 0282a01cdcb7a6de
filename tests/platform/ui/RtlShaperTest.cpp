#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/RtlShaper.h"

namespace {

using engine::NumberFormat;

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

struct Pair {
    const char* what;
    std::string logical;
    std::string display;
};

// Display strings written out by hand from the bidi rules and the Unicode joining tables:
// presentation forms read left to right as they appear on screen.
const std::vector<Pair> knownPairs = {
    {"Hebrew word", "שלום", "םולש"},
    {"Hebrew with a number", "מחיר 123 שקל", "לקש 123 ריחמ"},
    {"Hebrew with a Latin word", "אני אוהב Faunix מאוד", "דואמ Faunix בהוא ינא"},
    {"Hebrew lines and brackets", "(שלום)\nעולם", "(םולש)\nםלוע"},
    // seen + lam-alef ligature (final) + meem
    {"Arabic lam-alef", "سلام", "\uFEE1\uFEFC\uFEB3"},
    // digits after Arabic letters become Arabic-Indic, and a number keeps its order
    {"Arabic with digits", "عمري 7 سنوات", "\uFE95\uFE8D\uFEEE\uFEE8\uFEB3 \u0667 \uFEF1\uFEAE\uFEE4\uFECB"},
    {"Arabic with a year", "عام 2024", "\u0662\u0660\u0662\u0664 \uFEE1\uFE8E\uFECB"},
    {"Arabic with a Latin word", "أحب Faunix كثيرا", "\uFE8D\uFEAE\uFEF4\uFE9C\uFEDB Faunix \uFE90\uFEA3\uFE83"},
    // digits after a Latin word stay ASCII and stay with the word
    {"Arabic with a Latin model number", "لدي iPhone 15 جديد", "\uFEAA\uFEF3\uFEAA\uFE9F iPhone 15 \uFEF1\uFEAA\uFEDF"},
    // Persian letters (peh, farsi yeh) make the digits Persian
    {"Persian with digits", "پیشی 2 ساله است",
     "\uFE96\uFEB3\uFE8D \uFEEA\uFEDF\uFE8E\uFEB3 \u06F2 \uFBFD\uFEB8\uFBFF\uFB58"},
    {"Latin only", "Zebra 26", "Zebra 26"},
    {"empty", "", ""},
};

class RtlShaperTest : public ::testing::Test {
protected:
    engine::Engine e;
    engine::RtlShaper& shaper = e.service<engine::RtlShaper>();
};

TEST_F(RtlShaperTest, ConvertsKnownLogicalTextsToTheirDisplayForm) {
    for (const Pair& pair : knownPairs) EXPECT_EQ(shaper.convert(pair.logical), pair.display) << pair.what;
}

TEST_F(RtlShaperTest, NumberFormatsChooseTheDigits) {
    struct Case {
        NumberFormat format;
        std::string logical;
        std::string display;
    } cases[] = {
        {NumberFormat::Arabic, "שלום 12", "\u0661\u0662 םולש"},  // forced even beside Hebrew
        {NumberFormat::Farsi, "ab 12", "ab \u06F1\u06F2"},
        {NumberFormat::English, "عام \u0662\u0660", "20 \uFEE1\uFE8E\uFECB"},
        {NumberFormat::Context, "12 سنة", "\uFE94\uFEE8\uFEB3 \u0661\u0662"},  // before the letters
    };
    for (const Case& c : cases) EXPECT_EQ(shaper.convert(c.logical, c.format), c.display) << c.logical;
}

TEST_F(RtlShaperTest, LeftToRightContextKeepsLatinFirst) {
    EXPECT_EQ(shaper.convert("Faunix שלום", NumberFormat::Context, true), "Faunix םולש");
    EXPECT_EQ(shaper.convert("Faunix שלום"), "םולש Faunix");
}

TEST_F(RtlShaperTest, MalformedUtf8BecomesReplacementCharacters) {
    const std::string truncated = std::string("ab") + "\xE0\xA4";                   // a three-byte sequence cut short
    EXPECT_EQ(shaper.convert(truncated, NumberFormat::Context, true), "ab\uFFFD");  // one per cut-off sequence
    EXPECT_EQ(shaper.convert("\xC0\xAF", NumberFormat::Context, true), "\uFFFD\uFFFD");  // overlong '/'
    EXPECT_EQ(shaper.convert("a\xED\xA0\x80", NumberFormat::Context, true), "a\uFFFD");  // a surrogate
}

TEST_F(RtlShaperTest, WordWrapBreaksAtSpacesWithinTheWidth) {
    const engine::TextStyle style{"DejaVuSans", 20};
    const std::string logical = "عمري 7 سنوات وأحب الحيوانات كثيرا جدا في حديقة المدينة";
    const float oneLine = shaper.measure(shaper.convert(logical), style);
    ASSERT_GT(oneLine, 0);
    const float width = oneLine / 2.5f;
    const std::string wrapped = shaper.convertWithWordWrap(logical, width, style);
    const std::vector<std::string> lines = splitLines(wrapped);
    ASSERT_GE(lines.size(), 3u);
    for (const std::string& line : lines) {
        EXPECT_LE(shaper.measure(line, style), width) << line;
        EXPECT_FALSE(line.empty());
        EXPECT_NE(line.front(), ' ');
        EXPECT_NE(line.back(), ' ');
    }
    // Each line is the display form of a run of the logical words, first words on the first line.
    EXPECT_NE(lines.front().find("\uFECB"), std::string::npos);  // the ain that starts the paragraph
    // With room for everything it is the plain conversion.
    EXPECT_EQ(shaper.convertWithWordWrap(logical, oneLine + 1, style), shaper.convert(logical));
}

TEST_F(RtlShaperTest, WordWrapReordersEachLineOnItsOwn) {
    const engine::TextStyle style{"DejaVuSans", 16};
    // Two Hebrew words that cannot share a line: the first logical word is the first line.
    const std::string wrapped = shaper.convertWithWordWrap("שלום עולם", 1, style);
    EXPECT_EQ(wrapped, "םולש\nםלוע");
    // A line feed in the text stays a break.
    EXPECT_EQ(shaper.convertWithWordWrap("שלום\nעולם", 1000, style), "םולש\nםלוע");
}

TEST_F(RtlShaperTest, WordWrapWithAMissingFontConvertsWithoutBreaks) {
    const engine::TextStyle style{"NoSuchFontAnywhere", 16};
    EXPECT_EQ(shaper.convertWithWordWrap("שלום עולם", 1, style), "םלוע םולש");
    EXPECT_TRUE(e.log().contains("RtlShaper: no font named 'NoSuchFontAnywhere'"));
}

TEST(FontsTest, FindsFontsByNameInTheSearchFolders) {
    const auto folder = std::filesystem::temp_directory_path() /
        ("faunix_fonts_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder / "b" / "deep");
    std::filesystem::create_directories(folder / "a");
    std::ofstream(folder / "b" / "deep" / "Sample.ttf") << "x";
    std::ofstream(folder / "a" / "Sample.otf") << "x";
    std::ofstream(folder / "a" / "Sample.txt") << "x";
    engine::Fonts fonts;
    fonts.setSearchFolders({folder});
    EXPECT_EQ(fonts.find("Sample"), folder / "a" / "Sample.otf");  // the first path of the two
    EXPECT_FALSE(fonts.find("Missing"));
    EXPECT_FALSE(fonts.find("../a/Sample"));
    fonts.add("Sample", "/elsewhere/Sample.ttf");
    EXPECT_EQ(fonts.find("Sample"), std::filesystem::path("/elsewhere/Sample.ttf"));
    std::filesystem::remove_all(folder);
}

TEST(FontsTest, TheSystemFoldersHoldTheAppFonts) {
    engine::Fonts fonts;
    EXPECT_TRUE(fonts.find("DejaVuSans"));
    EXPECT_TRUE(fonts.find("Loma"));  // Thai
}

}  // namespace
