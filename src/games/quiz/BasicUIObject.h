#pragma once
// BasicUIObject: a panel, icon or star of the quiz that slides or scales in when shown and out
// when hidden.
//
//   Activate    instant: the object comes on, nothing else. Otherwise IsShowing is set, the object
//               comes on, the showing transition runs (SCALING: local scale StartScale ->
//               TargetScale; MOVING: the anchored position, or the local position outside a
//               canvas, StartPosition -> TargetPosition; another type: no tween) and OnActivated
//               is raised at once; OnTweenEnd follows when the tween completes.
//   Deactivate  instant: the end of hiding at once. Otherwise the hiding transition; a type that
//               is neither MOVING nor SCALING does nothing at all (the panel stays). The end of
//               hiding raises OnDeactivated and OnTweenEnd, clears IsShowing and, with IsHideOnEnd,
//               switches the object off.
// Either call first cancels the panel's transition still running, so a hide that has not ended
// cannot switch off a panel shown again meanwhile.
//   Hide / Unhide   the alpha of the panel's own image to 0 / 1.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/Tween.h"

namespace engine {
class RectTransform;
}

namespace faunix {

enum class TweenTransitionType : std::int32_t { MOVING = 0, SCALING = 1 };

// Which group of panels a BasicUIObjectData is.
enum class UIType : std::int32_t { UI_CHOOSE_ANIMAL = 0, UI_PLAY_WITH_ANIMAL = 1 };

struct TweenTransitionData {
    std::int32_t EaseType = 0;  // an engine::Ease value; an unknown one eases linearly
    bool IsHideOnEnd = true;
    float TransitionTime = 0;
    TweenTransitionType TransitionType = TweenTransitionType::MOVING;
    engine::Vector3 StartPosition;
    engine::Vector3 TargetPosition;
    engine::Vector3 StartScale{1, 1, 1};
    engine::Vector3 TargetScale{1, 1, 1};
};

class BasicUIObject : public engine::Component {
    ENGINE_COMPONENT(BasicUIObject)

public:
    bool _IsInstanTransitionActive = false;
    TweenTransitionData _TransitionDataActive;
    bool _IsInstanTransitionDeactive = false;
    TweenTransitionData _TransitionDataDeactive;
    bool IsShowing = false;
    engine::Event<BasicUIObject> OnActivated;
    engine::Event<BasicUIObject> OnDeactivated;
    engine::Event<BasicUIObject> OnTweenEnd;

    const TweenTransitionData& TransitionDataActive() const { return _TransitionDataActive; }
    const TweenTransitionData& TransitionDataDeactive() const { return _TransitionDataDeactive; }

    void awake() override;

    void Activate();
    void Deactivate();
    void Hide();
    void Unhide();

    // The transition now running, if any.
    bool isTransitioning() const { return running.isRunning(); }

private:
    void takeTransforms();
    // Starts the transition of `data`; false when its type has no tween.
    bool startTween(const TweenTransitionData& data, std::function<void()> onComplete);
    void endOfHiding();
    void setAlpha(float alpha);

    engine::Ref<engine::RectTransform> _RectTransform;
    engine::TweenHandle running;
};

// A group of panels shown or hidden together, in array order.
struct BasicUIObjectData {
    UIType Name = UIType::UI_CHOOSE_ANIMAL;
    std::vector<engine::Ref<BasicUIObject>> _BasicUIObjects;

    void Activate() const;
    void Deactivate() const;
};

}  // namespace faunix
