/*
 * Checks that a requested XR device becomes the loaded one when the engine steps, not at the
 * request, and that it counts as active only while `enabled` is set too.
 */
#include "platform/device/XrSettings.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(XrSettings, ADeviceLoadsAtTheNextFrameAndTheLastRequestWins) {
    Engine e;
    auto& xr = e.service<XrSettings>();
    EXPECT_EQ(xr.loadedDeviceName(), "none");
    EXPECT_FALSE(xr.enabled);

    xr.loadDeviceByName("cardboard");
    xr.loadDeviceByName("vuforia");
    EXPECT_EQ(xr.loadedDeviceName(), "none");
    EXPECT_TRUE(xr.loadPending());
    e.step();
    EXPECT_EQ(xr.loadedDeviceName(), "vuforia");
    EXPECT_FALSE(xr.loadPending());

    EXPECT_FALSE(xr.isDeviceActive());
    xr.enabled = true;
    EXPECT_TRUE(xr.isDeviceActive());

    xr.loadDeviceByName("");  // no name: no device
    e.step();
    EXPECT_EQ(xr.loadedDeviceName(), "none");
    // `enabled` is still true here, so it is the missing device that makes this false.
    EXPECT_FALSE(xr.isDeviceActive());
}

}  // namespace
}  // namespace engine
