/*
 * Swaps the capture buttons for the showcase while a card is seen and swaps them back when it is
 * lost, keeping the food registry in step for food cards. Both handlers reach the model through
 * modelRoot, which throws on a card without children.
 */
#include "games/feeding/ImageTrackerShowcase.h"

#include "games/feeding/MainData.h"
#include "platform/ar/ImageTargetTracker.h"
#include "platform/core/GameObject.h"
#include "platform/world/Animator.h"
#include "tracking/CardContent.h"

namespace faunix {

ENGINE_ACTIONS(ImageTrackerShowcase, OnTracked, OnUntracked)

void ImageTrackerShowcase::awake() {
    _imageTarget = subscribeToTarget(
        *this, [this] { OnTracked(); }, [this] { OnUntracked(); });
    // Puts the scene in its lost state from the outset, whatever was left active in it.
    OnUntracked();
}

engine::GameObject& ImageTrackerShowcase::modelRoot() const {
    engine::GameObject& target = gameObject();
    if (target.childCount() == 0)
        throw engine::MissingReference("ImageTrackerShowcase: the card '" + target.path() + "' has no model root");
    return target.child(0);
}

void ImageTrackerShowcase::OnTracked() {
    engine::GameObject& target = gameObject();
    if (!showase)
        throw engine::MissingReference("ImageTrackerShowcase: the card '" + target.path() + "' has no showase");
    engine::GameObject& root = modelRoot();
    engine::GameObject& buttons = grupCapture.require();
    showase->setActive(true);
    // A root without children keeps whatever active state it has, here and on the lost path.
    if (root.childCount() > 0) root.setActive(true);
    buttons.setActive(false);
    switchCardContent(target, true);
    if (typeObject == MainData::food) {
        MainData::flag(objectPos) = true;
        if (objectPos == MainData::mosquito) {
            target.setActive(true);
            MainData::frogAnimCount = 0;
            // frogAction copies the catch count into this same integer, so both go back to 0
            // together.
            anim.require().setInteger("mosquito", 0);
        }
    }
}

void ImageTrackerShowcase::OnUntracked() {
    engine::GameObject& target = gameObject();
    engine::GameObject& root = modelRoot();
    if (showase) {
        engine::GameObject& buttons = grupCapture.require();
        showase->setActive(false);
        buttons.setActive(true);
    }
    if (root.childCount() > 0) root.setActive(false);
    switchCardContent(target, false);
    // The flag comes last, so a slot outside the table throws only once the card is already
    // hidden.
    if (typeObject == MainData::food) MainData::flag(objectPos) = false;
}

}  // namespace faunix
