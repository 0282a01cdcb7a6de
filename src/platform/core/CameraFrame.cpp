#include "platform/core/CameraFrame.h"

#include <utility>

namespace engine {

void CameraFrame::submit(CameraPicture& picture, double time) {
    std::swap(current, picture);
    ++count;
    at = time;
}

void CameraFrame::clear() {
    if (current.width == 0 && current.height == 0) return;
    current.width = current.height = 0;
    current.rgb.clear();
    ++count;
}

}  // namespace engine
