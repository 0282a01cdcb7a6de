#pragma once
// ImageTrackerDetective: the simplest card (the quiz's answer cards). While the card is seen its
// first child shows, with every renderer and collider below the target; lost, and when the object
// is created, they are all switched off again.
//
// It takes no notice of the library view, plays no sound, switches no deck and keeps no tracking
// flag. A target without a first child fails its handlers, logged (the other cards go on).

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class ImageTarget;
}

namespace faunix {

class ImageTrackerDetective : public engine::Component {
    ENGINE_COMPONENT(ImageTrackerDetective)

public:
    void awake() override;

    void OnTracked();
    void OnUntracked();

private:
    void show(bool shown);

    engine::Ref<engine::ImageTarget> _imageTarget;
};

}  // namespace faunix
