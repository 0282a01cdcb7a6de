/*
 * Saves a picture of the screen to the gallery without the shutter's controls in it.
 * screenshootfcn hides them and starts PostScreenshot, which reads the screen, shows them again
 * and waits for the save result.
 */
#include "capture/selfieScreenshot.h"

#include <memory>
#include <optional>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Texture.h"
#include "platform/media/Gallery.h"
#include "platform/media/MediaRecorder.h"

namespace faunix {

ENGINE_ACTIONS(selfieScreenshot, screenshootfcn)

void selfieScreenshot::screenshootfcn() {
    shootCam->setActive(false);
    startRoutine(PostScreenshot(), "PostScreenshot");
}

engine::Routine selfieScreenshot::PostScreenshot() {
    co_await engine::endOfFrame();  // the frame is drawn without the shutter's controls
    engine::Texture picture = engine::screenPicture(engine());
    shootCam->setActive(true);
    // The callback holds its own share, so the result it writes outlives this routine if that ends
    // first. An empty optional means no answer yet, as distinct from failure.
    auto result = std::make_shared<std::optional<bool>>();
    engine::Gallery& gallery = engine().service<engine::Gallery>();
    auto request = gallery.newSaveRequest();
    request.addImage(std::move(picture));
    gallery.commit(std::move(request), [result](bool ok) { *result = ok; });
    co_await engine::until([&result] { return result->has_value(); });
    log().info(**result ? "image has been saved" : "image has fail to saved");
    shootCam->setActive(true);
}

}  // namespace faunix
