#pragma once
// faunix play: the app in a desktop window, in real time.
//
//   faunix play [--camera DEVICE|FILE|auto|none] [--data DIR] [--size WxH] [--services URL] [--quit-after S] [--log]
//
// An SDL2 window (resizable: the screen size the app sees follows the window's drawable size; a
// minimised or 1x1 window pauses the drawing), the engine stepped with its fixed frame time as
// wall time passes (at most five frames to catch up), every frame drawn into the window. The
// mouse, touch screen and keys come in as DesktopInput maps them; the mix of every playing sound
// goes to the default audio device at the device's rate. The camera: a V4L2 device
// ("/dev/video0" or an index), a video file played in a loop, "auto" (the default: the first
// device that gives a picture, else the bundled card video of the build tree) or "none" (cards
// only as the scripted tracker reports them). Permission questions show in the window's title
// and are answered with Y or N. --log prints the app's log as it runs.
//
// Exit status 0 when the app quits or the window is closed; 2 for a usage error or no display
// ("faunix play: no display: ..."). On exit it prints the frames' drawing time, median and 99th
// percentile, for the whole run and (after a run of over 90 s that a person ended, not
// --quit-after) for its last minute. A sound device that does not open is one warning line.

#include <memory>
#include <span>
#include <string>

namespace faunix {

class LocalTools;

int playCommand(std::span<const std::string> args, std::shared_ptr<LocalTools> tools);

// The report printed on exit from each frame's drawing time (ms) and start (seconds since the
// start); `timed` for a run ended by --quit-after.
std::string frameReport(std::span<const double> frameMs, std::span<const double> frameAt, bool timed);

}  // namespace faunix
