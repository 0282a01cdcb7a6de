// Camera rows made ready for upload: every pixel lands in its place, flipped, whatever the width
// (the fast paths work four pixels at a time and leave the rest of a row to a plain loop).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/render/PixelConversion.h"

namespace engine::testing {
namespace {

std::size_t toSize(int value) { return static_cast<std::size_t>(value); }

TEST(PixelConversionTest, RgbRowsFromTheTopBecomeOpaqueRgbaRowsFromTheBottom) {
    std::vector<std::uint8_t> out(7, 1);  // storage from an earlier, different picture
    for (const auto& [w, h] : {std::pair{1, 1}, {2, 3}, {5, 2}, {6, 1}, {7, 4}, {9, 3}, {33, 2}, {1280, 3}}) {
        std::vector<std::uint8_t> rgb(toSize(w) * toSize(h) * 3);
        for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i * 37 + 11);
        rgbTopDownToRgbaBottomUp(rgb.data(), w, h, out);
        ASSERT_EQ(out.size(), toSize(w) * toSize(h) * 4) << w << "x" << h;
        std::vector<std::uint8_t> expected(out.size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 4; ++c)
                    expected[(toSize(h - 1 - y) * toSize(w) + toSize(x)) * 4 + toSize(c)] =
                        c == 3 ? 255 : rgb[(toSize(y) * toSize(w) + toSize(x)) * 3 + toSize(c)];
        EXPECT_EQ(out, expected) << w << "x" << h;
    }
    rgbTopDownToRgbaBottomUp(nullptr, 0, 5, out);
    EXPECT_TRUE(out.empty());
}

// A camera picture scaled to its view: a part of the picture, up or down, lands the right way
// round, a plain area stays plain, and sizes that do not fit give nothing.
TEST(PixelConversionTest, ScalesAPartOfAnRgbaPicture) {
    // 8x4: the left half red, the right half blue, the top row (the last in memory) green.
    const int w = 8, h = 4;
    std::vector<std::uint8_t> picture(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &picture[(toSize(y) * toSize(w) + toSize(x)) * 4];
            p[0] = y == h - 1 ? 0 : x < w / 2 ? 200 : 0;
            p[1] = y == h - 1 ? 180 : 0;
            p[2] = y == h - 1 ? 0 : x < w / 2 ? 0 : 160;
            p[3] = 255;
        }
    auto pixel = [](const std::vector<std::uint8_t>& rgba, int width, int x, int y) {
        const std::uint8_t* p = &rgba[(toSize(y) * toSize(width) + toSize(x)) * 4];
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    // The colours within two levels, alpha exactly opaque (a read-back photo is not see-through).
    auto near = [](const std::vector<int>& a, const std::vector<int>& b) {
        for (std::size_t i = 0; i < 3; ++i)
            if (std::abs(a[i] - b[i]) > 2) return false;
        return a[3] == b[3];
    };
    std::vector<std::uint8_t> out(3, 7);  // storage from an earlier picture
    struct Case {
        int x, y, width, height, outWidth, outHeight;
    };
    for (const Case& c : {Case{0, 0, 8, 3, 16, 6}, Case{0, 0, 8, 3, 5, 2}, Case{0, 0, 8, 3, 13, 9}}) {
        scaleRgba(picture.data(), w, h, c.x, c.y, c.width, c.height, c.outWidth, c.outHeight, out);
        ASSERT_EQ(out.size(), toSize(c.outWidth) * toSize(c.outHeight) * 4) << c.outWidth;
        // The outer columns keep their side's colour; every row is alike (no green comes in).
        for (int y = 0; y < c.outHeight; ++y) {
            EXPECT_TRUE(near(pixel(out, c.outWidth, 0, y), {200, 0, 0, 255})) << c.outWidth << " row " << y;
            EXPECT_TRUE(near(pixel(out, c.outWidth, c.outWidth - 1, y), {0, 0, 160, 255}))
                << c.outWidth << " row " << y;
        }
    }
    // The right half alone, and the green row alone: plain colours stay plain.
    scaleRgba(picture.data(), w, h, 4, 0, 4, 3, 10, 7, out);
    ASSERT_EQ(out.size(), 10u * 7 * 4);
    for (int i = 0; i < 70; ++i) EXPECT_TRUE(near(pixel(out, 10, i % 10, i / 10), {0, 0, 160, 255})) << i;
    scaleRgba(picture.data(), w, h, 1, 3, 6, 1, 9, 2, out);
    ASSERT_EQ(out.size(), 9u * 2 * 4);
    for (int i = 0; i < 18; ++i) EXPECT_TRUE(near(pixel(out, 9, i % 9, i / 9), {0, 180, 0, 255})) << i;
    // A part outside the picture or an empty size: nothing.
    for (const Case& c : {Case{1, 0, 8, 3, 4, 4}, Case{0, 2, 8, 3, 4, 4}, Case{-1, 0, 4, 3, 4, 4},
                          Case{0, 0, 0, 3, 4, 4}, Case{0, 0, 8, 3, 0, 4}, Case{0, 0, 8, 3, 4, -2}}) {
        out.assign(5, 1);
        scaleRgba(picture.data(), w, h, c.x, c.y, c.width, c.height, c.outWidth, c.outHeight, out);
        EXPECT_TRUE(out.empty()) << c.x << "," << c.y << " " << c.width << "x" << c.height;
    }
}

}  // namespace
}  // namespace engine::testing
