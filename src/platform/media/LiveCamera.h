#pragma once
// LiveCamera: a camera device (V4L2 on Linux, through OpenCV's VideoCapture) as the device camera
// (engine.service<LiveCamera>()). A worker thread reads the device at the device's own pace; at
// each frame's beginFrame the newest picture it read, when there is a new one, goes to
// CameraFrame. A device that stops delivering is closed ("LiveCamera: DEVICE stopped") and the
// camera frame cleared.
//
//   open(device)   "/dev/video0" or an index ("0"); false and *error when it cannot be opened or
//                  gives no picture.
//   devices()      the device files present (/dev/video*), in order.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/CameraFrame.h"
#include "platform/core/Engine.h"

namespace engine {

class LiveCamera : public EngineSystem {
public:
    explicit LiveCamera(Engine& engine);
    ~LiveCamera() override;

    bool open(const std::string& device, std::string* error = nullptr);
    void stop();
    bool running() const { return worker != nullptr; }
    const std::string& device() const { return name; }
    long framesDelivered() const { return delivered; }

    static std::vector<std::string> devices();

    void beginFrame() override;

private:
    struct Worker;
    Engine& engine;
    std::unique_ptr<Worker> worker;
    std::string name;
    long delivered = 0;
    CameraPicture buffer;
};

}  // namespace engine
