#include "tracking/ImageTrackerDetective.h"

#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/ImageTargetTracker.h"
#include "platform/Renderer.h"

namespace faunix {

ENGINE_ACTIONS(ImageTrackerDetective, OnTracked, OnUntracked)

void ImageTrackerDetective::awake() {
    engine::ImageTarget* target = getComponent<engine::ImageTarget>();
    if (!target)
        throw engine::MissingReference("ImageTrackerDetective: '" + gameObject().path() + "' has no ImageTarget");
    _imageTarget = *target;
    target->onTargetFound.add(*this, [this] { OnTracked(); });
    target->onTargetLost.add(*this, [this] { OnUntracked(); });
    OnUntracked();
}

void ImageTrackerDetective::switchContent(bool on) {
    for (engine::Renderer* renderer : gameObject().getComponentsInChildren<engine::Renderer>(true))
        renderer->setEnabled(on);
    for (engine::Collider* collider : gameObject().getComponentsInChildren<engine::Collider>(true))
        collider->setEnabled(on);
}

void ImageTrackerDetective::OnTracked() {
    switchContent(true);
    if (gameObject().childCount() > 0) gameObject().child(0).setActive(true);
}

void ImageTrackerDetective::OnUntracked() {
    switchContent(false);
    if (gameObject().childCount() > 0) gameObject().child(0).setActive(false);
}

}  // namespace faunix
