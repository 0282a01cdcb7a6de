#pragma once
// The engine log. Every diagnostic line goes through here with its exact words; tests read the
// captured lines, and the runner prints them with the simulated time as they arrive.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
    double time = 0;  // simulated seconds when it was logged
};

class Log {
public:
    void info(std::string text) { add(LogLevel::Info, std::move(text)); }
    void warning(std::string text) { add(LogLevel::Warning, std::move(text)); }
    void error(std::string text) { add(LogLevel::Error, std::move(text)); }
    void add(LogLevel level, std::string text);

    // Every line since the start (or the last clear()).
    const std::vector<LogLine>& lines() const { return captured; }
    bool contains(std::string_view text) const;          // a line exactly `text`
    bool containsPart(std::string_view fragment) const;  // a line that contains `fragment`
    std::size_t count(LogLevel level) const;
    void clear() { captured.clear(); }

    // Called for each new line as it is logged (the runner's transcript).
    void setSink(std::function<void(const LogLine&)> sink) { lineSink = std::move(sink); }
    // Source of the time stamp (the engine's clock).
    void setClock(std::function<double()> now) { clock = std::move(now); }
    // Keep at most this many captured lines (oldest dropped); 0 = unlimited.
    void setCapacity(std::size_t lines) { capacity = lines; }

private:
    std::vector<LogLine> captured;
    std::function<void(const LogLine&)> lineSink;
    std::function<double()> clock;
    std::size_t capacity = 0;
};

}  // namespace engine
