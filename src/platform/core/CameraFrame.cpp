/*
 * Swaps accepted pictures in and counts each change for readers.
 */
#include "platform/core/CameraFrame.h"

#include <utility>

namespace engine {

bool CameraFrame::submit(CameraPicture& picture, double time) {
    if (!CameraPicture::withinLimits(picture.width, picture.height)) return false;
    std::swap(current, picture);
    ++count;
    at = time;
    return true;
}

void CameraFrame::clear() {
    // Clearing an already empty frame is not counted as a change.
    if (current.width == 0 && current.height == 0) return;
    current.width = current.height = 0;
    current.rgb.clear();
    ++count;
}

}  // namespace engine
