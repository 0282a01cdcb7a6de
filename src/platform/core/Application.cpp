/*
 * Gives the fixed text for a platform; Other and values outside the enum both give "Other".
 */
#include "platform/core/Application.h"

namespace engine {

std::string platformName(Platform platform) {
    switch (platform) {
        case Platform::Android: return "Android";
        case Platform::IPhonePlayer: return "IPhonePlayer";
        case Platform::OSXPlayer: return "OSXPlayer";
        case Platform::Other: break;
    }
    return "Other";
}

}  // namespace engine
