#pragma once
// Decoding pictures that may come from outside (downloads, bundles, copied files): PNG through
// libpng, JPEG through libjpeg-turbo. The declared size is read first and a picture beyond the
// limits is refused before any pixel memory is taken, so a small file cannot claim gigabytes.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct ImageLimits {
    int maxSide = 8192;                           // pixels, width and height each
    std::uint64_t maxPixels = 8192ull * 8192ull;  // width * height (64 MPixel)
};

enum class ImageFormat { Unknown, Png, Jpeg };

// By the file's signature, not its name.
ImageFormat imageFormatOf(std::span<const std::uint8_t> bytes);

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
};

// Decodes a PNG or JPEG into RGBA8, rows bottom row first when `bottomRowFirst`, else top row
// first. False and *error for anything else: an unknown format, a damaged or cut-off file (JPEG
// warnings about corrupt data count), a size beyond the limits.
bool decodeImage(std::span<const std::uint8_t> bytes, DecodedImage& out, bool bottomRowFirst, std::string* error,
                 const ImageLimits& limits = {});

}  // namespace engine
