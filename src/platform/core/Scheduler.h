#pragma once
// Scheduler: the engine's runner of routines and delayed calls (one per engine). Components reach
// it through startRoutine/invoke; the engine calls the step functions at their points of the frame.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Routine.h"

namespace engine {

class Engine;

class Scheduler;

struct RoutineTask {
    enum class Wait : std::uint8_t { None, Frame, Seconds, Condition, EndOfFrame };

    std::uint64_t id = 0;
    Component* owner = nullptr;
    std::string name;
    Routine::Handle top;
    std::coroutine_handle<> leaf;  // the innermost routine, where the next step starts
    Wait wait = Wait::None;
    std::uint64_t stamp = 0;  // order in which the current wait began
    std::int64_t frame = 0;   // frame in which the current wait began
    double until = 0;         // for Seconds
    std::function<bool()> condition;
    std::exception_ptr error;
    bool running = false;
    bool finished = false;
    bool stopRequested = false;
    bool lasting = false;  // not stopped when its owner's object is deactivated

    Scheduler* scheduler = nullptr;
};

class Scheduler {
public:
    explicit Scheduler(Engine& owner) : engine(owner) {}
    ~Scheduler();

    RoutineHandle start(Component& owner, Routine routine, std::string name, bool lasting = false);
    void stop(std::uint64_t id);
    void stop(const Component& owner, std::string_view name);
    void stopAll(const Component& owner);
    void stopOnDeactivation(const Component& owner);  // all but its lasting routines
    bool isRunning(std::uint64_t id) const;
    std::size_t routineCount() const;

    void invoke(Component& owner, std::string name, double delay, std::function<void()> call);
    void cancelInvoke(const Component& owner, std::string_view name);
    void cancelAllInvokes(const Component& owner);
    bool isInvoking(const Component& owner, std::string_view name) const;

    // Frame points.
    void runDelayedCalls();   // calls that are due, in due-time order
    void resumeWaiting();     // frame, seconds and condition waits
    void resumeEndOfFrame();  // end-of-frame waits

    // Called from awaitables while a routine suspends.
    void beginWait(RoutineTask& task, std::coroutine_handle<> leaf, RoutineTask::Wait wait);
    const Engine& owner() const { return engine; }

private:
    struct DelayedCall {
        Component* owner;
        std::string name;
        double due;
        std::uint64_t order;
        std::function<void()> call;
        bool cancelled = false;
    };

    void resume(RoutineTask& task);
    void stopWhere(const Component& owner, const std::string_view* name, bool keepLasting = false);
    void finish(RoutineTask& task);
    void afterStep(RoutineTask& task);
    void compact();
    void reportFailure(const Component* owner, const std::string& what, const std::exception_ptr& error);

    Engine& engine;
    std::vector<std::unique_ptr<RoutineTask>> tasks;
    std::vector<std::unique_ptr<DelayedCall>> delayed;
    std::vector<DelayedCall*> dueBuffer;
    std::uint64_t lastId = 0;
    std::uint64_t lastStamp = 0;
    std::uint64_t lastOrder = 0;
    int depth = 0;
    bool dirty = false;
};

}  // namespace engine
