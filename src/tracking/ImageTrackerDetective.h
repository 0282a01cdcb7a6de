#pragma once
// ImageTrackerDetective: the simplest card. While the card is seen its first child shows, with
// every renderer and collider below the target; lost (and when the object is created) they are
// all switched off again. It takes no notice of the library view and plays no sound.

#include "platform/Actions.h"
#include "platform/Component.h"
#include "platform/Object.h"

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
    void switchContent(bool on);

    engine::Ref<engine::ImageTarget> _imageTarget;
};

}  // namespace faunix
