#pragma once
// What the gallery holds, one line per item, for the runner's `print gallery` and `faunix gallery`:
//   IMG_0001.png picture 1920x1080
//   VID_0001.mp4 video h264 1280x720 30fps 2.0s aac 48000Hz 2ch
// Empty when the gallery is; an item that cannot be read says "unreadable".

#include <filesystem>
#include <string>

namespace engine {
class Gallery;
}

namespace faunix {

std::string galleryItemLine(const std::filesystem::path& item);
std::string galleryListing(const engine::Gallery& gallery);

}  // namespace faunix
