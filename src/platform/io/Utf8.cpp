/*
 * Turns UTF-8 bytes into code points and back, with libunistring reading and writing each
 * character. One helper walks text for decoding, counting and upper-casing, so these agree on how
 * many code points a text has; another writes the output of both encoders and the upper-casing.
 * Malformed input does not stop them: it comes out as U+FFFD. Only the validity check reports it.
 */
#include "platform/io/Utf8.h"

#include <unicase.h>
#include <unistr.h>

namespace engine::utf8 {

namespace {

constexpr char32_t replacement = 0xFFFD;

bool isCodePoint(char32_t c) { return c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF); }

// Calls `each` with every code point of `text`, in order.
template <class F>
void forEachCodePoint(std::string_view text, F&& each) {
    const auto* at = reinterpret_cast<const std::uint8_t*>(text.data());
    std::size_t left = text.size();
    while (left > 0) {
        ucs4_t c = 0;
        // u8_mbtouc reads one character; a malformed sequence gives U+FFFD and a length of at least 1.
        const int used = u8_mbtouc(&c, at, left);
        each(static_cast<char32_t>(c));
        // A step of at least 1 guarantees that the loop ends, whatever the library returns.
        const std::size_t step = used > 0 ? static_cast<std::size_t>(used) : 1;
        at += step;
        left -= step;
    }
}

void append(std::string& out, char32_t codePoint) {
    std::uint8_t bytes[6];
    const int n = u8_uctomb(bytes, static_cast<ucs4_t>(isCodePoint(codePoint) ? codePoint : replacement), 6);
    if (n > 0) out.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(n));
}

}  // namespace

std::u32string decode(std::string_view text) {
    std::u32string out;
    // A code point takes at least one byte, so the byte count is an upper bound and no push_back
    // reallocates.
    out.reserve(text.size());
    forEachCodePoint(text, [&](char32_t c) { out.push_back(c); });
    return out;
}

std::string encode(char32_t codePoint) {
    std::string out;
    append(out, codePoint);
    return out;
}

std::string encode(std::u32string_view codePoints) {
    std::string out;
    // Exact for ASCII only; longer characters make the string grow.
    out.reserve(codePoints.size());
    for (char32_t c : codePoints) append(out, c);
    return out;
}

std::size_t length(std::string_view text) {
    std::size_t n = 0;
    forEachCodePoint(text, [&](char32_t) { ++n; });
    return n;
}

bool valid(std::string_view text) {
    return u8_check(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()) == nullptr;
}

char32_t toUpper(char32_t codePoint) {
    // Surrogates and values past U+10FFFF come back unchanged.
    if (!isCodePoint(codePoint)) return codePoint;
    return static_cast<char32_t>(uc_toupper(static_cast<ucs4_t>(codePoint)));
}

std::string toUpper(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    forEachCodePoint(text, [&](char32_t c) { append(out, toUpper(c)); });
    return out;
}

}  // namespace engine::utf8
