/*
 * Stamps diagnostic lines, passes them to the listener and stores them in arrival order, so the
 * queries scan only what is still captured.
 */
#include "platform/core/Log.h"

#include <algorithm>

namespace engine {

void Log::add(LogLevel level, std::string text) {
    LogLine line{level, std::move(text), clock ? clock() : 0.0};
    // The listener gets the line before it is stored, because the later move empties this local
    // copy.
    if (lineSink) lineSink(line);
    if (capacity && captured.size() >= capacity) captured.erase(captured.begin());
    captured.push_back(std::move(line));
}

bool Log::contains(std::string_view text) const {
    return std::any_of(captured.begin(), captured.end(), [&](const LogLine& l) { return l.text == text; });
}

bool Log::containsPart(std::string_view fragment) const {
    return std::any_of(captured.begin(), captured.end(),
                       [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; });
}

std::size_t Log::count(LogLevel level) const {
    return static_cast<std::size_t>(
        std::count_if(captured.begin(), captured.end(), [&](const LogLine& l) { return l.level == level; }));
}

}  // namespace engine
