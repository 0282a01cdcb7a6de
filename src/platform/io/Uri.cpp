/*
 * Turns text and paths into address strings one byte at a time, so a multi-byte UTF-8 character
 * becomes several percent escapes. The escaping functions share the same byte tests and differ
 * only in which bytes they let through unescaped. Nothing here keeps state, so calls can come in
 * any order.
 */
#include "platform/io/Uri.h"

#include <cctype>

namespace engine::uri {
namespace {

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~';
}

bool isReserved(unsigned char c) {
    constexpr std::string_view reserved = ":/?#[]@!$&'()*+,;=";
    return reserved.find(static_cast<char>(c)) != std::string_view::npos;
}

void appendEscaped(std::string& out, unsigned char c) {
    constexpr char hex[] = "0123456789ABCDEF";
    out += '%';
    // The high four bits pick the first digit and the low four the second: 0xE9 gives 14 and 9, so
    // "%E9". The parameter is unsigned because a negative char would index outside the table.
    out += hex[c >> 4];
    out += hex[c & 0x0F];
}

// "scheme://" or "jar:", the scheme as RFC 3986 spells it: a letter, then letters, digits, '+',
// '-' or '.'.
bool hasScheme(std::string_view text) {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos || colon < 2) return false;  // "C:" is a drive, not a scheme
    // A colon alone is not enough, so "notes:a.txt" stays a path. "jar:" is excepted because
    // another address follows it directly, and it matches in lower case only.
    if (!text.substr(colon + 1).starts_with("//") && text.substr(0, colon + 1) != "jar:") return false;
    for (std::size_t i = 0; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (i == 0 ? !letter : !(letter || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')) return false;
    }
    return true;
}

}  // namespace

std::string escapeUriString(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (isUnreserved(c) || isReserved(c))
            out += ch;
        else
            appendEscaped(out, c);
    }
    return out;
}

std::string escapeSegment(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (isUnreserved(c))
            out += ch;
        else
            appendEscaped(out, c);
    }
    return out;
}

std::string fileUrl(std::string_view path) {
    if (hasScheme(path)) return std::string(path);
    const std::string absolute = std::filesystem::absolute(std::filesystem::path(path)).string();
    std::string out = "file://";
    for (const char ch : absolute) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (isUnreserved(c) || c == '/')
            out += ch;
        else
            appendEscaped(out, c);
    }
    return out;
}

bool isWebAddress(std::string_view address) {
    auto startsWithNoCase = [address](std::string_view prefix) {
        if (address.size() < prefix.size()) return false;
        // Only the address is lowered, so prefixes must be passed in lower case.
        for (std::size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(address[i])) != prefix[i]) return false;
        return true;
    };
    return startsWithNoCase("http://") || startsWithNoCase("https://");
}

}  // namespace engine::uri
