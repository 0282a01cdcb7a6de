#pragma once
// Small text helpers shared by the app.

#include <string>
#include <string_view>

namespace engine {

// The text with ASCII letters in lower case (other bytes, UTF-8 included, unchanged).
std::string toLower(std::string_view text);

}  // namespace engine
