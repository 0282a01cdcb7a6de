#pragma once
// The XR layer switch (headset mode). loadDeviceByName asks for a device; the device is loaded at
// the next frame's beginFrame (the last request of a frame wins). `enabled` is the layer's on/off
// flag; the device is in use while it is on and a device other than "none" is loaded.

#include <optional>
#include <string>

#include "platform/core/Engine.h"

namespace engine {

class XrSettings : public EngineSystem {
public:
    bool enabled = false;

    // An empty name means "none".
    void loadDeviceByName(std::string name);
    // "none" until a device has been loaded.
    const std::string& loadedDeviceName() const { return loaded; }
    bool isDeviceActive() const { return enabled && loaded != "none"; }
    bool loadPending() const { return requested.has_value(); }

    void beginFrame() override;

private:
    std::string loaded = "none";
    std::optional<std::string> requested;
};

}  // namespace engine
