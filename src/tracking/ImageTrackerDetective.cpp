/*
 * Both tracking events and the initial hiding go through show(), with only the flag differing, so
 * a card's content and its first child switch together.
 */
#include "tracking/ImageTrackerDetective.h"

#include "platform/ar/ImageTargetTracker.h"
#include "platform/core/GameObject.h"
#include "tracking/CardContent.h"

namespace faunix {

ENGINE_ACTIONS(ImageTrackerDetective, OnTracked, OnUntracked)

void ImageTrackerDetective::awake() {
    _imageTarget = subscribeToTarget(
        *this, [this] { OnTracked(); }, [this] { OnUntracked(); });
    OnUntracked();
}

void ImageTrackerDetective::show(bool shown) {
    engine::GameObject& target = gameObject();
    switchCardContent(target, shown);
    // Checked after switchCardContent, so a childless target has already had that call when this
    // throws.
    if (target.childCount() == 0)
        throw engine::MissingReference("ImageTrackerDetective: the card '" + target.path() + "' has no child to show");
    target.child(0).setActive(shown);
}

void ImageTrackerDetective::OnTracked() { show(true); }

void ImageTrackerDetective::OnUntracked() { show(false); }

}  // namespace faunix
