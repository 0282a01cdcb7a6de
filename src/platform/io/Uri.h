#pragma once
// Address text helpers: escaping as the platform's URI class does it, and file addresses for paths.

#include <filesystem>
#include <string>
#include <string_view>

namespace engine::uri {

// Percent-encodes (upper-case hex, byte by byte of the UTF-8 text) every character that may not
// stand in a URI: everything except the unreserved characters (A-Z a-z 0-9 - . _ ~) and the
// reserved ones (: / ? # [ ] @ ! $ & ' ( ) * + , ; =). A '%' is escaped too, so escaping an
// escaped text escapes it again ("a b" -> "a%20b" -> "a%2520b").
std::string escapeUriString(std::string_view text);

// One path segment of an address: every byte other than the unreserved characters percent-encoded
// ("a b#%.txt" -> "a%20b%23%25.txt"), so a file name can be appended to a file address.
std::string escapeSegment(std::string_view text);

// "file://" + the absolute path with every byte other than unreserved characters and '/' percent-encoded,
// so a name holding '#', '?', '%' or a space still reads the file it names. An address that
// already has a scheme ("file://...", "jar:file://...!/assets/...") is returned as it is.
std::string fileUrl(std::string_view path);

// Whether an address points at the web: it starts with "http://" or "https://" (the scheme in any
// case). Every address that comes from outside (a service's answer, a cache) must pass this before
// it is opened or fetched, so no file:, javascript:, intent: or market: address gets through.
bool isWebAddress(std::string_view address);

}  // namespace engine::uri
