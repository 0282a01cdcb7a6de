/*
 * Submits pictures around the size limits to a frame that already holds a small one. An accepted
 * picture raises the sequence number by one; a refused one changes neither the number nor the
 * picture held.
 */
#include "platform/core/CameraFrame.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

CameraPicture grey(int width, int height) {
    CameraPicture p;
    p.width = width;
    p.height = height;
    // Three bytes per pixel, widened before multiplying so that large sides cannot overflow int.
    p.rgb.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, 128);
    return p;
}

TEST(CameraFrame, PicturesBeyondTheCameraLimitsAreRefusedAndThePreviousOneStays) {
    CameraFrame frame;
    CameraPicture small = grey(64, 48);
    ASSERT_TRUE(frame.submit(small, 1.0));
    const std::uint64_t seen = frame.sequence();

    struct Case {
        const char* what;
        int width, height;
        bool taken;
    };
    // The last two cases differ by one row at full width, which pins the pixel limit exactly. The
    // accepted case has to stay last, because the refused ones expect the 64-wide picture to be
    // held still.
    const Case cases[] = {
        {"a side over the limit", CameraPicture::maxSide + 1, 1, false},
        {"the other side over the limit", 1, CameraPicture::maxSide + 1, false},
        {"sides within, pixels over", CameraPicture::maxSide, 3073, false},
        {"at the limit", CameraPicture::maxSide, 3072, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CameraPicture big = grey(c.width, c.height);
        const std::uint64_t before = frame.sequence();
        EXPECT_EQ(frame.submit(big, 2.0), c.taken);
        EXPECT_EQ(frame.sequence(), before + (c.taken ? 1 : 0));
        if (!c.taken) {
            EXPECT_EQ(frame.picture().width, 64);
            EXPECT_EQ(big.width, c.width);  // the refused picture is left with its producer
        }
    }
    EXPECT_GT(frame.sequence(), seen);
}

}  // namespace
}  // namespace engine
