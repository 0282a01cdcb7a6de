#include "platform/render/PixelConversion.h"

#include <cstddef>

#include <libyuv/convert_argb.h>

namespace engine {

void rgbTopDownToRgbaBottomUp(const std::uint8_t* rgb, int width, int height, std::vector<std::uint8_t>& out) {
    if (width <= 0 || height <= 0) {
        out.clear();
        return;
    }
    out.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // libyuv keeps the byte order of the three colours and appends an opaque alpha (its names count
    // bytes from the other end: "RGB24" to "ARGB" is R, G, B to R, G, B, A in memory); a negative
    // height writes the rows bottom first.
    libyuv::RGB24ToARGB(rgb, width * 3, out.data(), width * 4, width, -height);
}

}  // namespace engine
