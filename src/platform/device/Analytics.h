#pragma once
// Analytics and messaging (the local stand-in for the analytics and push service).
//
//   checkAndFixDependenciesAsync  the start-up check runs on a worker thread; its callback is
//                                 handed to the main thread and runs at the next beginFrame (the
//                                 frame waits for the worker, which only reads the configured
//                                 outcome, so the frame it lands on is always the next one).
//   reports                       setCurrentScreen, logEvent, setSessionTimeout,
//                                 setCollectionEnabled, ... go to the sink; the default sink
//                                 appends one JSON line per report to the file set with
//                                 setEventLog: {"time":..,"kind":..,"name":..,"values":{..}}.
//                                 Screens and events are dropped while collection is off.
//   messaging                     tokenReceived(sender, token) and messageReceived(sender), raised
//                                 at beginFrame on the main thread.
//
// Test hooks: setDependencyOutcome / setDependencyCheck, simulateToken / simulateMessage (safe from
// any thread; the event is raised at the next beginFrame).

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Event.h"

namespace engine {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,  // the platform service is switched off on the device
    UnavailableMissing,   // not installed
    UnavailableUpdating,  // being updated right now
    UnavailableOutdated,  // installed, but too old
    UnavailableOther,
};
// "Available", "UnavailableDisabled", ...
std::string_view dependencyStatusName(DependencyStatus status);

// One report as the sink sees it. `time` is the engine's time in seconds.
struct AnalyticsReport {
    double time = 0;
    std::string kind;  // "screen", "event", "session_timeout", "collection", "token_registration"
    std::string name;  // screen name, event name; empty for settings
    std::vector<std::pair<std::string, std::string>> values;

    // The event log line (without the line feed).
    std::string toJson() const;
};

class Analytics : public EngineSystem {
public:
    // Names of the predefined events.
    static constexpr const char* eventSelectItem = "select_item";
    static constexpr const char* eventViewItem = "view_item";

    explicit Analytics(Engine& engine);
    ~Analytics() override;  // waits for the workers; callbacks not yet run are dropped
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    // The start-up check (see above).
    void checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
    // The outcome of the checks started from now on (Available unless set).
    void setDependencyOutcome(DependencyStatus status);
    // Or a function that decides it; it runs on the worker thread.
    void setDependencyCheck(std::function<DependencyStatus()> check);

    // Reports.
    void setCurrentScreen(std::string screenName, std::string screenClass);
    void logEvent(std::string name);
    void logEvent(std::string name, std::string parameterName, std::string parameterValue);
    void setSessionTimeout(double seconds);
    double sessionTimeout() const { return timeout; }
    void setCollectionEnabled(bool enabled);
    bool collectionEnabled() const { return collecting; }
    void setTokenRegistrationOnInitEnabled(bool enabled);
    bool tokenRegistrationOnInitEnabled() const { return tokenRegistration; }

    // The event log file (appended to, flushed per line); an empty path stops the log.
    void setEventLog(std::filesystem::path file);
    std::filesystem::path eventLog() const;
    // Replaces the default sink (the event log); an empty function restores it.
    void setSink(std::function<void(const AnalyticsReport&)> sink);

    // Messaging.
    Event<Analytics, std::string, std::string> tokenReceived;  // sender, token
    Event<Analytics, std::string> messageReceived;             // sender
    void simulateToken(std::string sender, std::string token);
    void simulateMessage(std::string sender);

    void beginFrame() override;

private:
    struct Shared;

    void emit(const AnalyticsReport& report);
    void writeToEventLog(const AnalyticsReport& report);

    Engine& engine;
    std::unique_ptr<Shared> shared;
    double timeout = 1800;
    bool collecting = true;
    bool tokenRegistration = false;
    std::function<void(const AnalyticsReport&)> customSink;
    struct EventLogFile;
    std::unique_ptr<EventLogFile> logFile;
};

}  // namespace engine
