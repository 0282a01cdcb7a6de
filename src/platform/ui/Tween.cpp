/*
 * Eases scales, positions and plain numbers towards an end value over time. The factory methods
 * fill a shared TweenState and pass it to add, which records the start time and start value and
 * appends it to `running`. afterUpdate then steps that list in order, writes each eased value to
 * its target and runs the callback at the end. Ending a tween only sets its `ended` flag; the
 * entry leaves the list when a step finishes. Handles hold weak references, so they go inert after
 * that.
 */
#include "platform/ui/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace engine {

// ---- easing ------------------------------------------------------------------------------------

namespace {

// Four parabolas of equal curvature, joined where they reach 1. As n1 is d1 squared, the first
// gives 7.5625 * (1 / 2.75)^2 = 1 at t = 1 / d1. The others dip to 0.75, 0.9375 and 0.984375.
float outBounce(float t) {
    constexpr float n1 = 7.5625f, d1 = 2.75f;
    if (t < 1 / d1) return n1 * t * t;
    if (t < 2 / d1) {
        // Centres the arc on its lowest point. At t = 2 / d1 the shifted t is 0.5 / d1, giving
        // 0.25 + 0.75 = 1, so the next arc joins without a jump.
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}

}  // namespace

float evaluate(Ease ease, float t) {
    t = mathf::clamp01(t);
    constexpr float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1;
    constexpr float c4 = 2 * mathf::pi / 3, c5 = 2 * mathf::pi / 4.5f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.f) / 2;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - std::pow(1 - t, 3.f);
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.f) / 2;
        // c3 - c1 is 1, so the curve ends at 1; the square term pulls it below 0 first.
        case Ease::InBack: return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack: return 1 + c3 * std::pow(t - 1, 3.f) + c1 * std::pow(t - 1, 2.f);
        case Ease::InOutBack:
            return t < 0.5f ? (std::pow(2 * t, 2.f) * ((c2 + 1) * 2 * t - c2)) / 2
                            : (std::pow(2 * t - 2, 2.f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
        case Ease::InElastic:
            // At t = 0 the formula would give about -0.0005 instead of 0, so both ends are
            // returned as they are.
            if (t == 0 || t == 1) return t;
            return -std::pow(2.f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c4);
        case Ease::OutElastic:
            if (t == 0 || t == 1) return t;
            return std::pow(2.f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
        case Ease::InOutElastic:
            if (t == 0 || t == 1) return t;
            return t < 0.5f ? -(std::pow(2.f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c5)) / 2
                            : (std::pow(2.f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c5)) / 2 + 1;
        // The bounce run backwards: t = 0 gives 1 - outBounce(1) = 0.
        case Ease::InBounce: return 1 - outBounce(1 - t);
        case Ease::OutBounce: return outBounce(t);
        case Ease::InOutBounce: return t < 0.5f ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
    }
    // Reached for a number outside the enum, which then acts as Linear.
    return t;
}

std::string_view easeName(Ease ease) {
    // Indexed by the enum's number, so the order must match Ease.
    static constexpr std::string_view names[] = {
        "Linear",  "InQuad",    "OutQuad",   "InOutQuad",  "InCubic",      "OutCubic", "InOutCubic", "InBack",
        "OutBack", "InOutBack", "InElastic", "OutElastic", "InOutElastic", "InBounce", "OutBounce",  "InOutBounce",
    };
    // A negative number wraps to a huge index, so the one bound check below catches it too.
    const auto i = static_cast<std::size_t>(ease);
    return i < std::size(names) ? names[i] : std::string_view("Linear");
}

// ---- state and handle --------------------------------------------------------------------------

namespace detail {

// One tween's data, kept alive by `running`. `kind` decides which fields count: rect for Anchored,
// apply for Value. Anchored positions use x and y of the vectors, Value only x.
struct TweenState {
    enum class Kind { Scale, LocalPosition, Anchored, Value };

    Kind kind = Kind::Value;
    Ref<GameObject> target;
    Ref<RectTransform> rect;
    Vector3 from;
    Vector3 to;
    std::function<void(float)> apply;
    float duration = 0;
    float delay = 0;
    // False while a delay is pending, which tells afterUpdate to read the start value once the
    // delay has run out.
    bool begun = false;
    Ease ease = Ease::Linear;
    std::function<void()> onComplete;
    double startTime = 0;
    bool ended = false;

    Vector3 current() const {
        switch (kind) {
            case Kind::Scale: return target->transform().localScale();
            case Kind::LocalPosition: return target->transform().localPosition();
            case Kind::Anchored: return {rect->anchoredPosition.x, rect->anchoredPosition.y, 0};
            case Kind::Value: return from;
        }
        return from;
    }

    void set(Vector3 v) {
        switch (kind) {
            case Kind::Scale: target->transform().setLocalScale(v); break;
            case Kind::LocalPosition: target->transform().setLocalPosition(v); break;
            case Kind::Anchored: rect->anchoredPosition = {v.x, v.y}; break;
            case Kind::Value:
                if (apply) apply(v.x);
                break;
        }
    }

    // Must hold before a step calls current or set, which use rect or target without a check of
    // their own.
    bool targetAlive() const { return kind == Kind::Anchored ? static_cast<bool>(rect) : static_cast<bool>(target); }
};

}  // namespace detail

bool TweenHandle::isRunning() const {
    auto s = state.lock();
    return s && !s->ended;
}

void TweenHandle::cancel() const {
    // Only marks the state and leaves the list alone, so a callback may cancel tweens while
    // afterUpdate is walking it.
    if (auto s = state.lock()) s->ended = true;
}

const TweenHandle& TweenHandle::setEase(Ease ease) const {
    if (auto s = state.lock(); s && !s->ended) s->ease = ease;
    return *this;
}

const TweenHandle& TweenHandle::setOnComplete(std::function<void()> onComplete) const {
    if (auto s = state.lock(); s && !s->ended) s->onComplete = std::move(onComplete);
    return *this;
}

const TweenHandle& TweenHandle::setDelay(float seconds) const {
    if (auto s = state.lock(); s && !s->ended) {
        // The delay counts from startTime, not from this call: setDelay(2) on a tween made 1
        // second ago waits 1 more second. Clearing `begun` makes the start value be read again
        // after the wait.
        s->delay = seconds > 0 ? seconds : 0;
        s->begun = s->delay == 0;
    }
    return *this;
}

WaitUntil operator co_await(const TweenHandle& tween) {
    // Captures a copy of the handle, since the awaited one may be a temporary.
    return {[tween] { return !tween.isRunning(); }};
}

// ---- Tweens ------------------------------------------------------------------------------------

Tweens::~Tweens() = default;

TweenHandle Tweens::add(std::shared_ptr<detail::TweenState> state) {
    state->startTime = engine.time().time;
    state->begun = true;
    // A Value tween has no property to read and keeps the `from` its caller gave.
    if (state->kind != detail::TweenState::Kind::Value) state->from = state->current();
    // Made before the move below, which leaves `state` empty.
    TweenHandle handle(state);
    running.push_back(std::move(state));
    return handle;
}

namespace {

// The parts every kind of tween shares.
std::shared_ptr<detail::TweenState> makeState(detail::TweenState::Kind kind, GameObject& target, Vector3 to,
                                              float duration, Ease ease, std::function<void()> onComplete) {
    auto s = std::make_shared<detail::TweenState>();
    s->kind = kind;
    s->target = target;
    s->to = to;
    s->duration = duration;
    s->ease = ease;
    s->onComplete = std::move(onComplete);
    return s;
}

}  // namespace

TweenHandle Tweens::scale(GameObject& target, Vector3 to, float duration, Ease ease, std::function<void()> onComplete) {
    return add(makeState(detail::TweenState::Kind::Scale, target, to, duration, ease, std::move(onComplete)));
}

TweenHandle Tweens::moveLocal(GameObject& target, Vector3 to, float duration, Ease ease,
                              std::function<void()> onComplete) {
    return add(makeState(detail::TweenState::Kind::LocalPosition, target, to, duration, ease, std::move(onComplete)));
}

TweenHandle Tweens::moveAnchored(RectTransform& target, Vector2 to, float duration, Ease ease,
                                 std::function<void()> onComplete) {
    auto s = makeState(detail::TweenState::Kind::Anchored, target.gameObject(), {to.x, to.y, 0}, duration, ease,
                       std::move(onComplete));
    // The object is stored as target as well, which is how cancel and isTweening find anchored
    // tweens by object.
    s->rect = target;
    return add(std::move(s));
}

TweenHandle Tweens::value(GameObject& owner, float from, float to, float duration, std::function<void(float)> apply,
                          Ease ease, std::function<void()> onComplete) {
    auto s = makeState(detail::TweenState::Kind::Value, owner, {to, 0, 0}, duration, ease, std::move(onComplete));
    s->from = {from, 0, 0};
    s->apply = std::move(apply);
    return add(std::move(s));
}

void Tweens::cancel(const GameObject& target) {
    for (const auto& s : running)
        if (s->target.get() == &target) s->ended = true;
}

void Tweens::cancelAll() {
    for (const auto& s : running) s->ended = true;
}

bool Tweens::isTweening(const GameObject& target) const {
    // Ended or orphaned entries can stay in the list until the next step, so they are filtered out
    // here and in count.
    return std::any_of(running.begin(), running.end(),
                       [&](const auto& s) { return !s->ended && s->targetAlive() && s->target.get() == &target; });
}

std::size_t Tweens::count() const {
    return static_cast<std::size_t>(
        std::count_if(running.begin(), running.end(), [](const auto& s) { return !s->ended && s->targetAlive(); }));
}

void Tweens::afterUpdate() {
    const double now = engine.time().time;
    // Tweens made by a callback wait for the next step.
    const std::size_t n = running.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A copy of the pointer, because a callback that makes a tween can reallocate `running`.
        // Indexes stay valid, as nothing is erased inside the loop.
        std::shared_ptr<detail::TweenState> s = running[i];
        // Also skips a tween cancelled by the callback of an earlier one in this same step.
        if (s->ended) continue;
        if (!s->targetAlive()) {
            s->ended = true;  // its object is gone: dropped, no callback
            continue;
        }
        // Negative while the delay lasts: started at 10 with delay 0.5, a step at 10.2 gives -0.3.
        const double sinceStart = now - s->startTime - s->delay;
        if (sinceStart < 0) continue;
        if (!s->begun) {
            s->begun = true;
            if (s->kind != detail::TweenState::Kind::Value) s->from = s->current();
        }
        // Testing for a duration of 0 or less first also keeps the division below away from zero.
        // The tolerance stops a tiny rounding difference from costing one more frame.
        const bool done = s->duration <= 0 || sinceStart >= s->duration - 1e-5;  // float durations
        const float t = done ? 1.f : static_cast<float>(sinceStart / s->duration);
        GameObject* owner = s->target.get();
        try {
            // The last step writes `to` itself, free of rounding. Unclamped, so an eased 1.1
            // between 0 and 10 gives 11 and overshoot stays visible.
            s->set(done ? s->to : Vector3::lerpUnclamped(s->from, s->to, evaluate(s->ease, t)));
            if (done) {
                // Set before the callback runs, so inside onComplete the handle already reports
                // that it is not running.
                s->ended = true;
                if (auto call = std::move(s->onComplete)) call();
            }
        } catch (const std::exception& error) {
            // A setter or `apply` that throws ends its tween, so the error does not repeat each
            // frame, and the loop goes on with the rest.
            s->ended = true;
            if (owner) engine.reportFailure(*owner, done ? "tween onComplete" : "tween", error);
        } catch (...) {
            s->ended = true;
            engine.log().error("Unknown error in a tween on '" + (owner ? owner->path() : std::string("?")) + "'");
        }
    }
    // Keeps the order of the survivors, which decides which of several tweens on one value writes
    // last.
    std::erase_if(running, [](const auto& s) { return s->ended; });
}

}  // namespace engine
