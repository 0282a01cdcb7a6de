#pragma once
// ARVRCamera: splits the AR camera's picture for a cardboard headset. While the stereo view is on,
// the camera draws into _renderTexture and the two eye images (one on each half of the screen)
// both show it: the same picture for both eyes, not two viewpoints.
//
//   awake                        hides the stereo view and disables both eye images.
//   ActivateStereoscopicView     shows the stereo view, points the camera at _renderTexture and
//                                enables the eye images.
//   DeactivateStereoscopicView   hides the stereo view, points the camera back at the screen and
//                                disables the eye images.
// Every setting is required; a missing one makes the call stop with a logged error.

#include <memory>

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Camera;
class GameObject;
class RawImage;
struct RenderTexture;
}  // namespace engine

namespace faunix {

class ARVRCamera : public engine::Component {
    ENGINE_COMPONENT(ARVRCamera)

public:
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::GameObject> _stereoscopicView;
    std::shared_ptr<engine::RenderTexture> _renderTexture;
    engine::Ref<engine::RawImage> _leftEye;
    engine::Ref<engine::RawImage> _rightEye;

    void awake() override;

    void ActivateStereoscopicView();
    void DeactivateStereoscopicView();
};

}  // namespace faunix
