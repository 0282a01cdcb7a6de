// UTF-8 as code points: decoding (malformed bytes included), encoding, counting and the one-to-one
// upper case.

#include <gtest/gtest.h>

#include <string>

#include "platform/io/Utf8.h"

namespace {

using namespace engine;

// Each row ties the functions to one another: length() must agree with the size of decode(), and
// upper casing must leave the count alone. "éléphant" is 8 code points in 10 bytes, so a count of
// bytes would fail.
TEST(Utf8Test, CountsAndUpperCasesCodePointsNotBytes) {
    struct Case {
        const char* text;
        std::size_t codePoints;
        const char* upper;
    };
    const Case cases[] = {
        {"Lion", 4, "LION"},
        {"éléphant", 8, "ÉLÉPHANT"},
        {"ırmak", 5, "IRMAK"},    // dotless i
        {"straße", 6, "STRAßE"},  // no one-to-one capital: stays
        {"개구리", 3, "개구리"},  // no case
        {"ملكة النحل", 10, "ملكة النحل"},
        {"x-ray fish", 10, "X-RAY FISH"},
        {"e\xCC\x81", 2, "E\xCC\x81"},  // e + combining acute: two characters
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8::length(c.text), c.codePoints) << c.text;
        EXPECT_EQ(utf8::decode(c.text).size(), c.codePoints) << c.text;
        EXPECT_EQ(utf8::toUpper(c.text), c.upper) << c.text;
        EXPECT_EQ(utf8::length(utf8::toUpper(c.text)), c.codePoints) << c.text;
        // The round trip gives back the same bytes only because each row is well formed; a
        // malformed byte would return as U+FFFD.
        EXPECT_EQ(utf8::encode(utf8::decode(c.text)), c.text) << c.text;
    }
}

TEST(Utf8Test, MalformedBytesBecomeReplacementCharacters) {
    // The literal is split because b is a hex digit: "\xFFb" would be read as one escape.
    EXPECT_EQ(utf8::decode("a\xFF"
                           "b"),
              (std::u32string{U'a', 0xFFFD, U'b'}));
    EXPECT_EQ(utf8::length("\xC3"), 1u);  // a sequence cut short
    // Surrogates and values past U+10FFFF have no UTF-8 form, so encode() writes U+FFFD, the bytes
    // EF BF BD, instead.
    EXPECT_EQ(utf8::encode(char32_t{0xD800}), "\xEF\xBF\xBD");
    EXPECT_EQ(utf8::encode(char32_t{0x110000}), "\xEF\xBF\xBD");
    EXPECT_EQ(utf8::encode(U'😀'), "😀");
    EXPECT_EQ(utf8::toUpper(U'ı'), U'I');
}

TEST(Utf8Test, ValidRefusesEveryMalformedForm) {
    struct Case {
        const char* what;
        std::string_view text;
        bool valid;
    };
    // The limits are tested from both sides: F4 8F BF BF is U+10FFFF and passes, F4 90 80 80 would
    // be 0x110000 and fails.
    const Case cases[] = {
        {"empty", "", true},
        {"ASCII, Latin, CJK and an emoji", "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", true},
        {"the last code point", "\xF4\x8F\xBF\xBF", true},
        {"a lone continuation byte", "\x80", false},
        {"a lead byte cut off", "a\xC3", false},
        {"overlong NUL", "\xC0\x80", false},
        {"overlong slash in three bytes", "\xE0\x80\xAF", false},
        {"overlong in four bytes", "\xF0\x80\x80\x80", false},
        {"a high surrogate", "\xED\xA0\x80", false},
        {"a low surrogate", "\xED\xBF\xBF", false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false},
        {"a byte never in UTF-8", "\xFF", false},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8::valid(c.text), c.valid) << c.what;
}

}  // namespace
