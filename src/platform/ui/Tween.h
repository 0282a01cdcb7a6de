#pragma once
// Tweens: values eased from where they are to a target over a duration (engine.service<Tweens>()).
//
//   auto t = engine.service<engine::Tweens>().scale(panel, {1, 1, 1}, 0.3f, engine::Ease::OutBack,
//                                                   [] { ... });   // onComplete
//   co_await t;                                                    // in a routine: until it ends
//   t.cancel();                                                    // no onComplete
//
// A tween starts from the value its target has when the tween is made and advances in the frame's
// after-update step by the engine clock; at the end the target gets exactly the end value and
// onComplete runs (an exception from it is logged in the target's name, never thrown on). A tween
// whose target is destroyed is dropped without completing. Several tweens on one value all run;
// the one advanced last in a frame wins. A duration of 0 or less completes at the next step.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

namespace engine {

class GameObject;
class RectTransform;

// Easing curves. The numbers are stable: scene data stores them.
enum class Ease : std::int32_t {
    Linear = 0,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The curve at t in [0, 1] (t is clamped): 0 at t = 0 and 1 at t = 1 for every curve; back and
// elastic overshoot in between.
float evaluate(Ease ease, float t);
// "Linear", "InQuad", ... "InOutBounce".
std::string_view easeName(Ease ease);

namespace detail {
struct TweenState;
}

// A tween in flight, or one that has ended (then it does nothing). Cheap to copy.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<detail::TweenState> tween) : state(std::move(tween)) {}

    // Still running (not completed, cancelled or dropped).
    bool isRunning() const;
    explicit operator bool() const { return isRunning(); }
    // Stops it where it is; onComplete does not run.
    void cancel() const;
    // Chainable settings (ignored once the tween has ended).
    const TweenHandle& setEase(Ease ease) const;
    const TweenHandle& setOnComplete(std::function<void()> onComplete) const;
    const TweenHandle& setDelay(float seconds) const;

private:
    std::weak_ptr<detail::TweenState> state;
};

// In a routine: resumes once the tween has ended (completed, cancelled or dropped).
WaitUntil operator co_await(const TweenHandle& tween);

class Tweens : public EngineSystem {
public:
    explicit Tweens(Engine& owner) : engine(owner) {}
    ~Tweens() override;

    // The object's local scale / local position.
    TweenHandle scale(GameObject& target, Vector3 to, float duration, Ease ease = Ease::Linear,
                      std::function<void()> onComplete = {});
    TweenHandle moveLocal(GameObject& target, Vector3 to, float duration, Ease ease = Ease::Linear,
                          std::function<void()> onComplete = {});
    // The RectTransform's anchoredPosition.
    TweenHandle moveAnchored(RectTransform& target, Vector2 to, float duration, Ease ease = Ease::Linear,
                             std::function<void()> onComplete = {});
    // A number handed to `apply` each step (from, then eased values, ending with `to`); `owner`'s
    // destruction drops it.
    TweenHandle value(GameObject& owner, float from, float to, float duration, std::function<void(float)> apply,
                      Ease ease = Ease::Linear, std::function<void()> onComplete = {});

    // Cancels every tween on the object (its RectTransform included).
    void cancel(const GameObject& target);
    void cancelAll();
    bool isTweening(const GameObject& target) const;
    std::size_t count() const;

    void afterUpdate() override;

private:
    TweenHandle add(std::shared_ptr<detail::TweenState> state);

    Engine& engine;
    std::vector<std::shared_ptr<detail::TweenState>> running;
};

}  // namespace engine
