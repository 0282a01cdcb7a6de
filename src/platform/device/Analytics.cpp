/*
 * Turns calls about screens, events and settings into reports, and carries work from other threads
 * back to the main thread. A report goes from the public method through emit to either the custom
 * sink or the event log file. Dependency checks run on worker threads, and their callbacks join
 * the simulated tokens and messages in one mutex-guarded queue that beginFrame empties. Reports
 * skip that queue and reach the sink inside the call that made them.
 */
#include "platform/device/Analytics.h"

#include <exception>
#include <fstream>
#include <mutex>
#include <thread>

#include "platform/io/Json.h"

namespace engine {

std::string_view dependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableOutdated: return "UnavailableOutdated";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "UnavailableOther";
}

std::string AnalyticsReport::toJson() const {
    JsonWriter out;
    out.beginObject();
    out.key("time");
    out.value(time);
    out.key("kind");
    out.value(kind);
    out.key("name");
    out.value(name);
    out.key("values");
    out.beginObject();
    for (const auto& [key, value] : values) {
        out.key(key);
        out.value(value);
    }
    // Closes the inner "values" object; the next call closes the report itself.
    out.endObject();
    out.endObject();
    return out.str();
}

// What the workers and the main thread share. Workers only push finished work; the main thread
// runs it at beginFrame.
struct Analytics::Shared {
    std::mutex mutex;
    std::vector<std::function<void()>> mainThreadWork;  // guarded by mutex
    std::vector<std::thread> workers;                   // main thread only
    std::function<DependencyStatus()> check;            // main thread only; copied into each worker

    // May be called from any thread. The lock covers just the push, so the work itself runs later
    // without the mutex held.
    void post(std::function<void()> work) {
        std::lock_guard lock(mutex);
        mainThreadWork.push_back(std::move(work));
    }
    // Must be called without the mutex held: a worker that still has to post would wait for the
    // lock while this waits for the worker.
    void joinWorkers() {
        for (std::thread& worker : workers)
            if (worker.joinable()) worker.join();
        workers.clear();
    }
};

struct Analytics::EventLogFile {
    std::filesystem::path path;
    std::ofstream out;
    bool reportedFailure = false;
};

// Installing a default outcome here means a check started before any set-up has a function to
// call.
Analytics::Analytics(Engine& owner) : engine(owner), shared(std::make_unique<Shared>()) {
    setDependencyOutcome(DependencyStatus::Available);
}

// Workers hold a raw pointer to the shared state, and destroying a joinable std::thread ends the
// program, so they are joined before the members go.
Analytics::~Analytics() { shared->joinWorkers(); }

void Analytics::setDependencyOutcome(DependencyStatus status) {
    shared->check = [status] { return status; };
}

void Analytics::setDependencyCheck(std::function<DependencyStatus()> check) {
    // An empty function would throw when called, and the worker would turn that into
    // UnavailableOther; the substitute reports Available instead.
    if (!check) check = [] { return DependencyStatus::Available; };
    shared->check = std::move(check);
}

void Analytics::checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    Shared* state = shared.get();
    // The check is copied into the thread, so a later setDependencyCheck affects only checks
    // started after it. The lambda is mutable so that done can be moved on into the queued task.
    shared->workers.emplace_back([state, check = shared->check, done = std::move(done)]() mutable {
        DependencyStatus status = DependencyStatus::UnavailableOther;
        try {
            status = check();
        } catch (...) {
            // An exception leaving a thread's function would end the program, so a throwing check
            // counts as UnavailableOther and the callback still runs.
            status = DependencyStatus::UnavailableOther;
        }
        if (done) state->post([done = std::move(done), status] { done(status); });
    });
}

void Analytics::beginFrame() {
    // Joining before the swap guarantees that the results of all checks started so far are in the
    // queue for this frame. A slow check therefore holds the frame up.
    shared->joinWorkers();
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(shared->mutex);
        // The queue is swapped out and run unlocked, so a handler can post again without deadlock;
        // what it posts waits for the next beginFrame.
        work.swap(shared->mainThreadWork);
    }
    for (auto& task : work) {
        try {
            task();
        } catch (const std::exception& error) {
            // One failing handler is logged and the remaining tasks still run.
            engine.log().error(std::string("Analytics: a handler failed: ") + error.what());
        }
    }
}

void Analytics::simulateToken(std::string sender, std::string token) {
    shared->post([this, sender = std::move(sender), token = std::move(token)] { tokenReceived.raise(sender, token); });
}

void Analytics::simulateMessage(std::string sender) {
    shared->post([this, sender = std::move(sender)] { messageReceived.raise(sender); });
}

// ---- reports -----------------------------------------------------------------------------------

void Analytics::setCurrentScreen(std::string screenName, std::string screenClass) {
    if (!collecting) return;
    emit({engine.time().time, "screen", std::move(screenName), {{"screen_class", std::move(screenClass)}}});
}

void Analytics::logEvent(std::string name) {
    if (!collecting) return;
    emit({engine.time().time, "event", std::move(name), {}});
}

void Analytics::logEvent(std::string name, std::string parameterName, std::string parameterValue) {
    if (!collecting) return;
    emit({engine.time().time, "event", std::move(name), {{std::move(parameterName), std::move(parameterValue)}}});
}

void Analytics::setSessionTimeout(double seconds) {
    timeout = seconds;
    std::string text;
    // Whole seconds are written without a fraction: 1800.0 survives the round trip through an
    // integer and gives "1800", while 2.5 truncates to 2, differs, and goes through JsonWriter.
    if (seconds == static_cast<double>(static_cast<long long>(seconds))) {
        text = std::to_string(static_cast<long long>(seconds));
    } else {
        JsonWriter number;
        number.value(seconds);
        text = number.str();
    }
    emit({engine.time().time, "session_timeout", "", {{"seconds", std::move(text)}}});
}

void Analytics::setCollectionEnabled(bool enabled) {
    collecting = enabled;
    // Sent without looking at the collecting flag, so the sink also learns that collection was
    // switched off.
    emit({engine.time().time, "collection", "", {{"enabled", enabled ? "true" : "false"}}});
}

void Analytics::setTokenRegistrationOnInitEnabled(bool enabled) {
    tokenRegistration = enabled;
    emit({engine.time().time, "token_registration", "", {{"enabled", enabled ? "true" : "false"}}});
}

void Analytics::setSink(std::function<void(const AnalyticsReport&)> sink) { customSink = std::move(sink); }

void Analytics::emit(const AnalyticsReport& report) {
    if (customSink)
        customSink(report);
    else
        writeToEventLog(report);
}

void Analytics::setEventLog(std::filesystem::path file) {
    // Dropping the old log closes its stream and forgets its failure state. The new file is opened
    // by the first report written to it.
    logFile.reset();
    if (file.empty()) return;
    logFile = std::make_unique<EventLogFile>();
    logFile->path = std::move(file);
}

std::filesystem::path Analytics::eventLog() const { return logFile ? logFile->path : std::filesystem::path(); }

void Analytics::writeToEventLog(const AnalyticsReport& report) {
    if (!logFile) return;
    // Append mode keeps earlier lines, and binary mode keeps the line feed a single byte on every
    // platform.
    if (!logFile->out.is_open()) logFile->out.open(logFile->path, std::ios::app | std::ios::binary);
    if (logFile->out.is_open()) {
        logFile->out << report.toJson() << '\n';
        logFile->out.flush();
    }
    // Covers both a failed open and a failed write. The error is logged once per setEventLog call,
    // while closing the stream makes the next report try to open the file again. Clearing comes
    // last because close can itself set the fail bit.
    if (!logFile->out.is_open() || !logFile->out.good()) {
        if (!logFile->reportedFailure)
            engine.log().error("Analytics: cannot write the event log " + logFile->path.string());
        logFile->reportedFailure = true;
        logFile->out.close();
        logFile->out.clear();
    }
}

}  // namespace engine
