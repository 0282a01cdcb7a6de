#pragma once
// UTF-8 text as the characters a person sees and counts: Unicode code points, never bytes.
//
//   decode(text)      the code points of UTF-8 text; each malformed byte sequence is one U+FFFD
//   encode(...)       UTF-8 of one code point or of a sequence of them (U+FFFD for a value that is
//                     not a code point)
//   length(text)      the number of code points decode() gives
//   valid(text)       whether text is well-formed UTF-8: no overlong forms, no UTF-16 surrogates,
//                     nothing past U+10FFFF, no cut-off sequence
//   toUpper(...)      the simple (one-to-one) upper-case mapping per code point: é -> É, ı -> I,
//                     ß stays ß, so a text keeps its number of code points
//
// Backed by libunistring.

#include <string>
#include <string_view>

namespace engine::utf8 {

std::u32string decode(std::string_view text);
std::string encode(char32_t codePoint);
std::string encode(std::u32string_view codePoints);
std::size_t length(std::string_view text);
bool valid(std::string_view text);
char32_t toUpper(char32_t codePoint);
std::string toUpper(std::string_view text);

}  // namespace engine::utf8
