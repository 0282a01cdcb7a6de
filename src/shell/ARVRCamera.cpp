/*
 * Switches the camera between drawing to the screen and drawing into a shared texture for the eye
 * images. awake sets the flat state of the view and eyes, and each action sets every part again,
 * so calling one twice changes nothing more.
 */
#include "shell/ARVRCamera.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RawImage.h"
#include "platform/world/Camera.h"

namespace faunix {

ENGINE_ACTIONS(ARVRCamera, ActivateStereoscopicView, DeactivateStereoscopicView)

namespace {

std::shared_ptr<engine::RenderTexture> required(const std::shared_ptr<engine::RenderTexture>& texture) {
    if (!texture) throw engine::MissingReference("ARVRCamera has no render texture");
    return texture;
}

}  // namespace

void ARVRCamera::awake() {
    _stereoscopicView->setActive(false);
    _leftEye->setEnabled(false);
    _rightEye->setEnabled(false);
}

void ARVRCamera::ActivateStereoscopicView() {
    _stereoscopicView->setActive(true);
    // required throws before the assignment, so a missing texture leaves the camera's earlier
    // target in place.
    _camera->targetTexture = required(_renderTexture);
    _leftEye->setEnabled(true);
    _rightEye->setEnabled(true);
}

void ARVRCamera::DeactivateStereoscopicView() {
    _stereoscopicView->setActive(false);
    _camera->targetTexture = nullptr;
    _leftEye->setEnabled(false);
    _rightEye->setEnabled(false);
}

}  // namespace faunix
