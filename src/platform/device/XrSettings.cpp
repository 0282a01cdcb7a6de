/*
 * Parks the requested device name until beginFrame moves it into place, then clears the request.
 */
#include "platform/device/XrSettings.h"

namespace engine {

void XrSettings::loadDeviceByName(std::string name) {
    requested = name.empty() ? std::string("none") : std::move(name);
}

void XrSettings::beginFrame() {
    if (!requested) return;
    loaded = std::move(*requested);
    requested.reset();
}

}  // namespace engine
