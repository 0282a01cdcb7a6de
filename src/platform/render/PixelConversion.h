#pragma once
// Pixel rows made ready for OpenGL on the CPU, where the driver would otherwise convert them
// (slowly, in its generic path) on every upload.

#include <cstdint>
#include <vector>

namespace engine {

// 8-bit RGB rows from the top (a camera picture) into 8-bit RGBA rows from the bottom, alpha
// opaque: the layout of an RGBA8 texture, so the upload is a plain copy and the picture is the
// right way up in the texture. `out` is resized to width * height * 4 (its storage reused).
void rgbTopDownToRgbaBottomUp(const std::uint8_t* rgb, int width, int height, std::vector<std::uint8_t>& out);

// The part (x, y, width, height) of 8-bit RGBA rows `pictureWidth` pixels long (an opaque
// picture), scaled to outWidth x outHeight with bilinear filtering (colours within two levels),
// rows kept in their order, alpha opaque. `out` is resized to
// outWidth * outHeight * 4 (its storage reused); emptied when a size is not positive or the part
// leaves the picture (pictureHeight rows).
void scaleRgba(const std::uint8_t* rgba, int pictureWidth, int pictureHeight, int x, int y, int width, int height,
               int outWidth, int outHeight, std::vector<std::uint8_t>& out);

}  // namespace engine
