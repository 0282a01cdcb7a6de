/*
 * Runs the show and hide transitions of one panel, and of groups of panels. Activate and
 * Deactivate cancel the tween in progress, then either take the instant path or hand their
 * transition data to startTween with a callback for its end. The running handle is shared by both
 * directions, so a panel has one transition at a time. Hiding finishes in endOfHiding on the
 * instant and the tweened path alike.
 */
#include "games/quiz/BasicUIObject.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace faunix {

ENGINE_ACTIONS(BasicUIObject, Activate, Deactivate, Hide, Unhide)

namespace {

engine::Ease easeOf(std::int32_t value) {
    // The number is checked before the cast: -1 or anything above InOutBounce becomes Linear. An
    // ease added to the enum after InOutBounce would need this bound moved.
    if (value < 0 || value > static_cast<std::int32_t>(engine::Ease::InOutBounce)) return engine::Ease::Linear;
    return static_cast<engine::Ease>(value);
}

}  // namespace

void BasicUIObject::awake() { takeTransforms(); }

// Called from awake and again before each transition, so the lookup also works when awake has not
// run yet. A reference already held is kept.
void BasicUIObject::takeTransforms() {
    if (_RectTransform) return;
    if (engine::RectTransform* rect = getComponent<engine::RectTransform>()) _RectTransform = *rect;
}

bool BasicUIObject::startTween(const TweenTransitionData& data, std::function<void()> onComplete) {
    engine::Tweens& tweens = engine().service<engine::Tweens>();
    const engine::Ease ease = easeOf(data.EaseType);
    switch (data.TransitionType) {
        case TweenTransitionType::SCALING:
            // The start value is applied at once, so a panel caught midway through another
            // transition jumps to it before moving on.
            transform().setLocalScale(data.StartScale);
            running = tweens.scale(gameObject(), data.TargetScale, data.TransitionTime, ease, std::move(onComplete));
            return true;
        case TweenTransitionType::MOVING:
            if (engine::RectTransform* rect = _RectTransform.get()) {
                // Only x and y count for an anchored position; the z of the data is used in the
                // local position branch alone.
                rect->anchoredPosition = {data.StartPosition.x, data.StartPosition.y};
                running = tweens.moveAnchored(*rect, {data.TargetPosition.x, data.TargetPosition.y},
                                              data.TransitionTime, ease, std::move(onComplete));
            } else {
                transform().setLocalPosition(data.StartPosition);
                running = tweens.moveLocal(gameObject(), data.TargetPosition, data.TransitionTime, ease,
                                           std::move(onComplete));
            }
            return true;
    }
    // Reached for a type outside the enum; onComplete is dropped without being run.
    return false;
}

void BasicUIObject::Activate() {
    running.cancel();
    if (_IsInstanTransitionActive) {
        gameObject().setActive(true);
        return;
    }
    takeTransforms();
    IsShowing = true;
    gameObject().setActive(true);
    startTween(_TransitionDataActive, [this] { OnTweenEnd.raise(); });
    OnActivated.raise();
}

void BasicUIObject::Deactivate() {
    running.cancel();
    if (_IsInstanTransitionDeactive) {
        endOfHiding();
        return;
    }
    takeTransforms();
    startTween(_TransitionDataDeactive, [this] { endOfHiding(); });
}

void BasicUIObject::endOfHiding() {
    // Listeners of both events still find IsShowing true and the object not yet switched off by
    // this call.
    OnDeactivated.raise();
    OnTweenEnd.raise();
    IsShowing = false;
    if (_TransitionDataDeactive.IsHideOnEnd) gameObject().setActive(false);
}

void BasicUIObject::setAlpha(float alpha) {
    if (engine::Image* image = getComponent<engine::Image>()) image->color.a = alpha;
}

void BasicUIObject::Hide() { setAlpha(0); }
void BasicUIObject::Unhide() { setAlpha(1); }

void BasicUIObjectData::Activate() const {
    for (const engine::Ref<BasicUIObject>& panel : _BasicUIObjects) panel.require().Activate();
}

void BasicUIObjectData::Deactivate() const {
    for (const engine::Ref<BasicUIObject>& panel : _BasicUIObjects) panel.require().Deactivate();
}

}  // namespace faunix
