// Camera rows made ready for upload: every pixel lands in its place, flipped, whatever the width
// (the fast paths work four pixels at a time and leave the rest of a row to a plain loop).

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/render/PixelConversion.h"

namespace engine::testing {
namespace {

TEST(PixelConversionTest, RgbRowsFromTheTopBecomeOpaqueRgbaRowsFromTheBottom) {
    std::vector<std::uint8_t> out(7, 1);  // storage from an earlier, different picture
    for (const auto& [w, h] : {std::pair{1, 1}, {2, 3}, {5, 2}, {6, 1}, {7, 4}, {9, 3}, {33, 2}, {1280, 3}}) {
        std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
        for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i * 37 + 11);
        rgbTopDownToRgbaBottomUp(rgb.data(), w, h, out);
        ASSERT_EQ(out.size(), static_cast<std::size_t>(w) * h * 4) << w << "x" << h;
        std::vector<std::uint8_t> expected(out.size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 4; ++c)
                    expected[(static_cast<std::size_t>(h - 1 - y) * w + x) * 4 + c] =
                        c == 3 ? 255 : rgb[(static_cast<std::size_t>(y) * w + x) * 3 + c];
        EXPECT_EQ(out, expected) << w << "x" << h;
    }
    rgbTopDownToRgbaBottomUp(nullptr, 0, 5, out);
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace engine::testing
