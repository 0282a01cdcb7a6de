#pragma once
// CameraFeed: the device camera's current picture (engine.service<CameraFeed>()). Whoever reads
// the camera (a video device, a file, a scenario) puts each new frame here; a camera with
// showCameraFeed draws it as its background, and the recogniser behind the tracker may read it.

#include <memory>

#include "platform/Texture.h"

namespace engine {

class CameraFeed {
public:
    // nullptr: no picture (the background is the camera's plain colour).
    const std::shared_ptr<Texture>& frame() const { return current; }
    void setFrame(std::shared_ptr<Texture> frame) { current = std::move(frame); }

private:
    std::shared_ptr<Texture> current;
};

}  // namespace engine
