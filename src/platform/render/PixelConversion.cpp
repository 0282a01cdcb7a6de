#include "platform/render/PixelConversion.h"

#include <cstddef>
#include <cstring>

#include <libyuv/convert_argb.h>
#include <libyuv/scale_argb.h>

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

void scaleRgba(const std::uint8_t* rgba, int pictureWidth, int pictureHeight, int x, int y, int width, int height,
               int outWidth, int outHeight, std::vector<std::uint8_t>& out) {
    if (width <= 0 || height <= 0 || outWidth <= 0 || outHeight <= 0 || x < 0 || y < 0 || x + width > pictureWidth ||
        y + height > pictureHeight) {
        out.clear();
        return;
    }
    out.resize(static_cast<std::size_t>(outWidth) * static_cast<std::size_t>(outHeight) * 4);
    // Four bytes a pixel, each filtered alone: libyuv's "ARGB" order does not matter here.
    const std::uint8_t* first =
        rgba + (static_cast<std::size_t>(y) * static_cast<std::size_t>(pictureWidth) + static_cast<std::size_t>(x)) * 4;
    libyuv::ARGBScale(first, pictureWidth * 4, width, height, out.data(), outWidth * 4, outWidth, outHeight,
                      libyuv::kFilterBilinear);
    // libyuv's column filter weighs in 127ths (an opaque 255 comes out 253): a camera picture stays
    // opaque, or a read-back photo would be see-through.
    // Whole pixels at a time (little-endian: alpha is the top byte), which the compiler vectorises.
    for (std::size_t i = 0; i < out.size(); i += 4) {
        std::uint32_t pixel;
        std::memcpy(&pixel, &out[i], 4);
        pixel |= 0xff000000u;
        std::memcpy(&out[i], &pixel, 4);
    }
}

}  // namespace engine
