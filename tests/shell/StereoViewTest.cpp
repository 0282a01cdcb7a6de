/*
 * Drives the menu's openVRMode() and watches the switch between the normal screen and the split
 * stereo view arrive over two frames. The flag data->ARVRmode flips inside the call, the XR device
 * follows after one step, and the log line and layout after the second. Because the flag starts
 * true while the screen is normal, the first press turns it false and leaves the layout as it was.
 */
#include <gtest/gtest.h>

#include "platform/device/XrSettings.h"
#include "shell/ArMenuFixture.h"

namespace faunix::testing {
namespace {

class StereoViewTest : public ArMenuFixture {
protected:
    // Not the negation of normalLayout(): a half-switched screen makes both false, so a test has
    // to expect the layout it wants by name.
    bool stereoLayout() const {
        return !panel(0).activeSelf() && panel(5).activeSelf() && !panel(6).activeSelf() && !panel(7).activeSelf() &&
            rig->_stereoscopicView->activeSelf() && camera->targetTexture == rig->_renderTexture &&
            rig->_leftEye->enabled() && rig->_rightEye->enabled();
    }
    bool normalLayout() const {
        return panel(0).activeSelf() && !panel(5).activeSelf() && panel(6).activeSelf() && panel(7).activeSelf() &&
            !rig->_stereoscopicView->activeSelf() && camera->targetTexture == nullptr && !rig->_leftEye->enabled() &&
            !rig->_rightEye->enabled();
    }
    engine::XrSettings& xr() { return e.service<engine::XrSettings>(); }
};

TEST_F(StereoViewTest, RigStartsOnTheScreen) {
    openArScene();
    EXPECT_TRUE(normalLayout());
    ASSERT_TRUE(data->ARVRmode);  // the catalogue's starting value
}

TEST_F(StereoViewTest, FirstPressSwitchesToNormalSecondToStereo) {
    openArScene();

    menu->openVRMode();
    EXPECT_FALSE(data->ARVRmode);
    e.step();
    EXPECT_EQ(xr().loadedDeviceName(), "none");
    EXPECT_FALSE(xr().enabled);
    EXPECT_FALSE(e.log().contains("False"));
    e.step();
    EXPECT_TRUE(e.log().contains("False"));
    EXPECT_TRUE(normalLayout());

    menu->openVRMode();
    EXPECT_TRUE(data->ARVRmode);
    e.step();
    EXPECT_EQ(xr().loadedDeviceName(), "vuforia");
    EXPECT_TRUE(xr().enabled);
    EXPECT_TRUE(normalLayout());  // the screen follows a frame later
    e.step();
    EXPECT_TRUE(e.log().contains("True"));
    EXPECT_TRUE(xr().isDeviceActive());
    EXPECT_TRUE(stereoLayout());

    menu->openVRMode();
    e.runFrames(2);
    EXPECT_FALSE(xr().isDeviceActive());
    EXPECT_TRUE(normalLayout());
}

TEST_F(StereoViewTest, PressesWithinTwoFramesEndInTheLayoutOfTheFlag) {
    openArScene();
    menu->openVRMode();  // to normal
    e.step();
    menu->openVRMode();  // to stereo, finishing last
    e.runFrames(3);
    EXPECT_TRUE(data->ARVRmode);
    EXPECT_TRUE(stereoLayout());
    EXPECT_TRUE(xr().isDeviceActive());

    // From true, three presses without a frame between them give false, true, false, so the normal
    // layout must win.
    menu->openVRMode();
    menu->openVRMode();
    menu->openVRMode();
    e.runFrames(3);
    EXPECT_FALSE(data->ARVRmode);
    EXPECT_TRUE(normalLayout());
}

// Both presses come before any frame runs, yet the overlapping switches still log one warning
// apiece.
TEST_F(StereoViewTest, WarningsNameTheSwitch) {
    openArScene();
    menu->openVRMode();
    menu->openVRMode();
    e.runFrames(2);
    int warnings = 0;
    for (const engine::LogLine& line : e.log().lines())
        if (line.level == engine::LogLevel::Warning && (line.text == "True" || line.text == "False")) ++warnings;
    EXPECT_EQ(warnings, 2);
}

}  // namespace
}  // namespace faunix::testing
