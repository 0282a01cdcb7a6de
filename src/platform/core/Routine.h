#pragma once
// Routines: C++20 coroutines run by the engine, a step at a time, on the main thread.
//
//   engine::Routine blink() {
//       co_await engine::seconds(0.5f);      // resumes at the first frame at least 0.5 s later
//       co_await engine::nextFrame();        // resumes in the next frame
//       co_await engine::endOfFrame();       // resumes after this frame's interface pass
//       co_await engine::until([&] { return ready; });   // checked once a frame
//       co_await request;                    // a std::shared_ptr<WebRequest>: until it is done
//       co_await sceneLoad;                  // a std::shared_ptr<AsyncOperation>: until it is done
//       co_await other();                    // another Routine, run to its end as a part of this one
//   }
//   component.startRoutine(blink(), "blink");
//
// Routines are lazy: nothing runs until startRoutine, which runs the first step at once. Waiting
// routines resume in the order they were started, in the frame's routine step (after update);
// end-of-frame waits resume after the interface pass. A routine stops when its object is
// deactivated or destroyed, with its scene, or by stopRoutine (a lasting one, started by
// startLastingRoutine, not on deactivation: it may even start on an inactive object); a step that throws stops the whole
// routine and is logged in its component's name.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/core/Component.h"

namespace engine {

struct RoutineTask;
class WebRequest;
class AsyncOperation;

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;  // the routine awaiting this one, if any

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle); }
    Handle release() { return std::exchange(handle, {}); }

    // Awaiting a routine runs it inside the awaiting one; the awaiting one goes on when it ends.
    bool await_ready() const noexcept { return !handle || handle.done(); }
    std::coroutine_handle<> await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    Handle handle;
};

// ---- awaitables --------------------------------------------------------------------------------

struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits until `condition` holds (checked once a frame; never resumes in the frame it began).
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

inline WaitNextFrame nextFrame() { return {}; }
inline WaitEndOfFrame endOfFrame() { return {}; }
inline WaitSeconds seconds(double s) { return {s}; }
inline WaitUntil until(std::function<bool()> condition) { return {std::move(condition)}; }
inline WaitUntil whileTrue(std::function<bool()> condition) {
    return {[c = std::move(condition)] { return !c(); }};
}
// A routine that must run to its end (finishing a file, saving it) even when its owner's object is
// hidden meanwhile, or was hidden by the same call that starts it: a deactivation does not stop
// it (nor refuse to start it); destruction, the scene's end and stopRoutine do.
RoutineHandle startLastingRoutine(Component& owner, Routine routine, std::string name = {});

// Waits until a routine started elsewhere has ended.
WaitUntil finished(const Component& owner, RoutineHandle routine);

WaitUntil operator co_await(const std::shared_ptr<WebRequest>& request);
WaitUntil operator co_await(const std::shared_ptr<AsyncOperation>& load);

}  // namespace engine
