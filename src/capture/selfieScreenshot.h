#pragma once
// selfieScreenshot: the selfie shutter. shootCam (the shutter's own controls) is hidden, the
// screen is read at the end of the frame (so the hidden controls are not in the picture), then
// shootCam is shown again and the picture goes to the gallery; the result only reaches the log:
// "image has been saved" or "image has fail to saved".

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {
class GameObject;
}

namespace faunix {

class selfieScreenshot : public engine::Component {
    ENGINE_COMPONENT(selfieScreenshot)

public:
    engine::Ref<engine::GameObject> shootCam;

    void screenshootfcn();
    engine::Routine PostScreenshot();
};

}  // namespace faunix
