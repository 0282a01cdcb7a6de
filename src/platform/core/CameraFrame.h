#pragma once
// CameraFrame: the latest picture the device camera delivered (engine.service<CameraFrame>()).
// Whatever films (a video file today, a live camera later) submits here; whatever looks (the card
// tracker, the AR camera background) reads here. A new picture bumps sequence(), so a reader can
// tell whether it has seen this one.
//
// Pixels are 8-bit RGB, rows from the top, no padding (width * height * 3 bytes).

#include <cstdint>
#include <vector>

namespace engine {

struct CameraPicture {
    // The largest picture a camera may deliver, bounded as decoded pictures are: a side of 4096
    // pixels and 12.6 MPixel (4096 x 3072), so a misbehaving source cannot take gigabytes.
    static constexpr int maxSide = 4096;
    static constexpr std::uint64_t maxPixels = 4096ull * 3072ull;
    static bool withinLimits(std::int64_t width, std::int64_t height) {
        return width > 0 && height > 0 && width <= maxSide && height <= maxSide &&
            static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) <= maxPixels;
    }

    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    bool empty() const {
        return width <= 0 || height <= 0 ||
            rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
    }
};

class CameraFrame {
public:
    // Takes the picture; `picture` gets the previous one's buffer back, so a steady producer does
    // not allocate per frame. A picture beyond CameraPicture's limits is refused (false) and the
    // previous one stays.
    bool submit(CameraPicture& picture, double time);
    // No camera: nothing to show or track.
    void clear();

    bool hasPicture() const { return !current.empty(); }
    const CameraPicture& picture() const { return current; }
    std::uint64_t sequence() const { return count; }
    double time() const { return at; }  // engine time of the submit

private:
    CameraPicture current;
    std::uint64_t count = 0;
    double at = 0;
};

}  // namespace engine
