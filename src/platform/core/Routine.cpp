/*
 * Runs coroutines and delayed calls on the engine's frame clock. Scheduler::start runs a routine
 * up to its first wait; the awaitable then records in the routine's task, through beginWait, what
 * it waits for, and resumeWaiting or resumeEndOfFrame later resumes the innermost coroutine. After
 * a step, afterStep ends the task if it failed, was stopped or is done. Finished tasks are freed
 * by compact once no step or pass is under way, because steps may start and stop other routines.
 * Delayed calls live in a separate list, run by runDelayedCalls.
 */
#include "platform/core/Routine.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Scheduler.h"
#include "platform/io/Web.h"

namespace engine {

namespace {
// Delays arrive as floats (0.1f is 0.1 + 1.5e-9): due times within this of a frame's time count
// as reached, so 0.1 s at 1/60 s frames resumes on the sixth frame, not the seventh.
constexpr double timeEpsilon = 1e-5;
}  // namespace

// ---- Routine -----------------------------------------------------------------------------------

void Routine::promise_type::unhandled_exception() {
    // Without a task there is nowhere to keep the error, so it goes on to whoever resumed the
    // coroutine. With one it is kept until afterStep reports it.
    if (!task) throw;
    task->error = std::current_exception();
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
    promise_type& p = finished.promise();
    // A nested routine that ends well hands control straight to the one awaiting it. After an
    // error the parent is not resumed and so cannot catch it: control returns to
    // Scheduler::resume, and afterStep ends the whole chain.
    if (p.continuation && !(p.task && p.task->error)) return p.continuation;
    return std::noop_coroutine();
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle) handle.destroy();
        handle = std::exchange(other.handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) {
    // The child shares the parent's task, so a wait inside it parks the whole chain; returning its
    // handle resumes it at once.
    handle.promise().task = parent.promise().task;
    handle.promise().continuation = parent;
    return handle;
}

// ---- awaitables --------------------------------------------------------------------------------

void WaitNextFrame::await_suspend(Routine::Handle h) const {
    RoutineTask& t = *h.promise().task;
    t.scheduler->beginWait(t, h, RoutineTask::Wait::Frame);
}

void WaitEndOfFrame::await_suspend(Routine::Handle h) const {
    RoutineTask& t = *h.promise().task;
    t.scheduler->beginWait(t, h, RoutineTask::Wait::EndOfFrame);
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    RoutineTask& t = *h.promise().task;
    t.scheduler->beginWait(t, h, RoutineTask::Wait::Seconds);
    t.until = t.scheduler->owner().time().time + seconds;
}

void WaitUntil::await_suspend(Routine::Handle h) {
    RoutineTask& t = *h.promise().task;
    t.scheduler->beginWait(t, h, RoutineTask::Wait::Condition);
    t.condition = std::move(condition);
}

RoutineHandle startLastingRoutine(Component& owner, Routine routine, std::string name) {
    // The last argument makes it lasting: stopOnDeactivation passes the routine over, while
    // stopAll still ends it.
    return owner.engine().scheduler().start(owner, std::move(routine), std::move(name), true);
}

WaitUntil finished(const Component& owner, RoutineHandle routine) {
    Scheduler* scheduler = &owner.engine().scheduler();
    // A finished task may already be freed, so the wait holds the id, not the task; an id no
    // longer found counts as finished.
    return {[scheduler, id = routine.id] { return !scheduler->isRunning(id); }};
}

WaitUntil operator co_await(const std::shared_ptr<WebRequest>& request) {
    return {[request] { return !request || request->isDone(); }};
}

WaitUntil operator co_await(const std::shared_ptr<AsyncOperation>& load) {
    return {[load] { return !load || load->isDone(); }};
}

// ---- Scheduler ---------------------------------------------------------------------------------

Scheduler::~Scheduler() {
    for (auto& task : tasks)
        if (!task->finished && task->top) task->top.destroy();
}

RoutineHandle Scheduler::start(Component& owner, Routine routine, std::string name, bool lasting) {
    // A component already torn down (its object is being destroyed) gets no new routines: it is
    // freed at the end of the frame and its routines would outlive it.
    if (!routine.valid() || owner.destroying) return {};
    auto task = std::make_unique<RoutineTask>();
    task->id = ++lastId;
    task->owner = &owner;
    task->name = std::move(name);
    task->top = routine.release();
    task->leaf = task->top;
    task->scheduler = this;
    task->lasting = lasting;
    task->top.promise().task = task.get();
    ++owner.routineCount;
    // The task is held by pointer, so t stays valid if the first step starts more routines and the
    // vector grows. The handle is made before that step because a routine that ends in it may be
    // freed before resume returns.
    RoutineTask& t = *task;
    tasks.push_back(std::move(task));
    const RoutineHandle handle{t.id};
    resume(t);
    return handle;
}

void Scheduler::beginWait(RoutineTask& task, std::coroutine_handle<> leaf, RoutineTask::Wait wait) {
    task.leaf = leaf;
    task.wait = wait;
    task.stamp = ++lastStamp;
    // resumeWaiting skips tasks stamped with the current frame, so a wait begun in this frame,
    // even of zero seconds, ends in a later one.
    task.frame = engine.time().frameCount;
}

void Scheduler::resume(RoutineTask& task) {
    task.wait = RoutineTask::Wait::None;
    task.running = true;
    ++depth;
    task.leaf.resume();
    // Lowered before afterStep, so at the outermost level a finished task is freed there; nothing
    // may use task after that call.
    --depth;
    task.running = false;
    afterStep(task);
}

void Scheduler::afterStep(RoutineTask& task) {
    if (task.finished) return;
    // The error is tested first: a top routine that threw is done as well, and would otherwise end
    // unreported.
    if (task.error) {
        const std::exception_ptr error = std::exchange(task.error, nullptr);
        reportFailure(task.owner, "routine '" + task.name + "'", error);
        finish(task);
    } else if (task.stopRequested || task.top.done()) {
        finish(task);
    }
}

// The routine must be suspended here, as a running coroutine cannot be destroyed. Destroying the
// top frame also destroys the nested Routine objects it holds, and with them their frames.
void Scheduler::finish(RoutineTask& task) {
    if (task.finished) return;
    task.finished = true;
    if (task.top) task.top.destroy();
    task.top = {};
    task.leaf = {};
    task.condition = nullptr;
    if (task.owner && task.owner->routineCount) --task.owner->routineCount;
    dirty = true;
    compact();
}

void Scheduler::compact() {
    if (depth > 0 || !dirty) return;
    std::erase_if(tasks, [](const std::unique_ptr<RoutineTask>& t) { return t->finished; });
    dirty = false;
}

void Scheduler::stop(std::uint64_t id) {
    if (!id) return;
    for (auto& task : tasks)
        if (task->id == id && !task->finished) {
            if (task->running)
                task->stopRequested = true;
            else
                finish(*task);
            // finish may have erased entries from tasks, so the loop must not go on.
            return;
        }
}

void Scheduler::stopWhere(const Component& owner, const std::string_view* name, bool keepLasting) {
    if (!owner.routineCount) return;
    // A raised depth keeps finish from erasing entries under this loop.
    ++depth;
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        RoutineTask& t = *tasks[i];
        if (t.owner != &owner || t.finished || (name && t.name != *name) || (keepLasting && t.lasting)) continue;
        if (t.running)
            t.stopRequested = true;  // it is on the stack: end it once its step returns
        else
            finish(t);
    }
    --depth;
    compact();
}

void Scheduler::stop(const Component& owner, std::string_view name) { stopWhere(owner, &name); }

void Scheduler::stopAll(const Component& owner) { stopWhere(owner, nullptr); }

void Scheduler::stopOnDeactivation(const Component& owner) { stopWhere(owner, nullptr, true); }

bool Scheduler::isRunning(std::uint64_t id) const {
    for (const auto& task : tasks)
        if (task->id == id) return !task->finished && !task->stopRequested;
    return false;
}

std::size_t Scheduler::routineCount() const {
    return static_cast<std::size_t>(
        std::count_if(tasks.begin(), tasks.end(), [](const auto& t) { return !t->finished; }));
}

void Scheduler::resumeWaiting() {
    ++depth;
    const std::int64_t frame = engine.time().frameCount;
    const double now = engine.time().time;
    for (std::size_t i = 0, count = tasks.size(); i < count; ++i) {
        RoutineTask& t = *tasks[i];
        if (t.finished || t.running || t.frame >= frame) continue;
        bool ready = false;
        switch (t.wait) {
            case RoutineTask::Wait::Frame: ready = true; break;
            case RoutineTask::Wait::Seconds: ready = now >= t.until - timeEpsilon; break;
            case RoutineTask::Wait::Condition: try { ready = !t.condition || t.condition();
                } catch (...) {
                    t.error = std::current_exception();
                    afterStep(t);
                    continue;
                }
                break;
            case RoutineTask::Wait::None:
            case RoutineTask::Wait::EndOfFrame: break;
        }
        if (ready) {
            // Cleared before the step, not after it, since the step may store a new condition.
            t.condition = nullptr;
            resume(t);
        }
    }
    --depth;
    compact();
}

void Scheduler::resumeEndOfFrame() {
    ++depth;
    // Waits begun during this pass get higher stamps: if lastStamp is 40 here, one stamped 41 is
    // left for the next pass.
    const std::uint64_t limit = lastStamp;
    for (std::size_t i = 0, count = tasks.size(); i < count; ++i) {
        RoutineTask& t = *tasks[i];
        if (!t.finished && !t.running && t.wait == RoutineTask::Wait::EndOfFrame && t.stamp <= limit) resume(t);
    }
    --depth;
    compact();
}

// ---- delayed calls -----------------------------------------------------------------------------

void Scheduler::invoke(Component& owner, std::string name, double delay, std::function<void()> call) {
    if (owner.destroying) return;  // torn down: the call could never run (see start)
    auto entry = std::make_unique<DelayedCall>(
        DelayedCall{&owner, std::move(name), engine.time().time + delay, ++lastOrder, std::move(call)});
    delayed.push_back(std::move(entry));
    ++owner.invokeCount;
}

// Only marks the entries: a delayed call may cancel others while dueBuffer still points at them,
// so runDelayedCalls erases them after its loop.
void Scheduler::cancelInvoke(const Component& owner, std::string_view name) {
    for (auto& d : delayed)
        if (!d->cancelled && d->owner == &owner && d->name == name) {
            d->cancelled = true;
            --d->owner->invokeCount;
        }
}

void Scheduler::cancelAllInvokes(const Component& owner) {
    for (auto& d : delayed)
        if (!d->cancelled && d->owner == &owner) {
            d->cancelled = true;
            --d->owner->invokeCount;
        }
}

bool Scheduler::isInvoking(const Component& owner, std::string_view name) const {
    return std::any_of(delayed.begin(), delayed.end(),
                       [&](const auto& d) { return !d->cancelled && d->owner == &owner && d->name == name; });
}

void Scheduler::runDelayedCalls() {
    if (delayed.empty()) return;
    const double now = engine.time().time;
    dueBuffer.clear();
    for (auto& d : delayed)
        if (!d->cancelled && d->due <= now + timeEpsilon) dueBuffer.push_back(d.get());
    if (dueBuffer.empty()) return;
    // Earliest due time first, then the order of the invoke calls: with orders 7 and 5 both due at
    // 1.0, 5 runs first.
    std::sort(dueBuffer.begin(), dueBuffer.end(), [](const DelayedCall* a, const DelayedCall* b) {
        return a->due != b->due ? a->due < b->due : a->order < b->order;
    });
    for (DelayedCall* d : dueBuffer) {
        if (d->cancelled) continue;  // cancelled by an earlier call of this frame
        // Marked before the call, so isInvoking no longer counts this entry and the call may
        // invoke itself again under the same name. The new entry is not in dueBuffer and waits for
        // a later run, even with zero delay.
        d->cancelled = true;
        --d->owner->invokeCount;
        std::function<void()> call = std::move(d->call);
        Component& owner = *d->owner;
        const std::string name = d->name;
        engine.guard(owner, "invoke '" + name + "'", call);
    }
    dueBuffer.clear();
    std::erase_if(delayed, [](const std::unique_ptr<DelayedCall>& d) { return d->cancelled; });
}

void Scheduler::reportFailure(const Component* owner, const std::string& what, const std::exception_ptr& error) {
    try {
        // Rethrown to recover its type; a thrown value not derived from std::exception has no
        // message and is logged without its owner.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        if (owner)
            engine.reportFailure(*owner, what, e);
        else
            engine.log().error(what + " failed: " + e.what());
    } catch (...) {
        engine.log().error(what + " failed with an unknown error");
    }
}

}  // namespace engine
