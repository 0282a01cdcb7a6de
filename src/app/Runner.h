#pragma once
// Runner: plays a Scenario on an App and writes the transcript. This comment is the reference of
// the scenario language (the README links here).
//
// A scenario is line based; `#` starts a comment. An object PATH is the names from a root down,
// joined with `/` ("Canvas/Panel/Label"); a leading `//` searches by name ("//Label"). A path with
// spaces is written "in quotes" (see Scenario.h for the syntax).
//
// ---- Commands ---------------------------------------------------------------------------------
//   wait S                        whole frames until at least S simulated seconds have passed
//   frames N                      N frames
//   tap PATH                      a pointer click on the object, as a finger tap would send it
//                                 (the object must be active); when nothing at or above it takes
//                                 pointer events, finger 0 is pressed at the centre of its
//                                 rectangle and lifted there one frame later (two frames pass),
//                                 for the immediate-mode interface (Gui::button)
//   call Class.action [ARG]       a public action on the one live instance of Class (on an
//                                 active object); an error when there are none or several
//   call @PATH Class.action [ARG] the same on that object's Class component (active or not)
//                                 ARG: 12 (int), 1.5 (float), "text" (string) or @PATH (object)
//   card found NAME | card lost NAME   the tracker reports the image target named NAME
//   camera play FILE | camera stop     the camera plays the video FILE (relative to the working
//                                 folder; the package's card datasets are loaded the first time)
//                                 or stops; the cards it finds are reported like `card found`
//   camera loop                   the video the camera plays (`camera play`, --camera) starts
//                                 again at its end from now on (an error when none plays)
//   permission allow|deny|forever      answers the oldest open permission dialog
//   key down KEY | key up KEY     keyboard (Escape is the back key)
//   touch begin|move|end ID X Y   finger ID (0 or 1) at screen pixel X Y (origin bottom left)
//   drag X1 Y1 X2 Y2 S            finger 0 goes down at (X1,Y1), moves to (X2,Y2) spread over the
//                                 frames of S seconds, then lifts (one frame for each end)
//   print SUBJECT                 writes the subject's value to the transcript
//   expect SUBJECT VALUE          compares the subject's value with VALUE (the rest of the line,
//                                 or one "quoted string", where \n separates lines)
//   expect log "TEXT"             a line exactly TEXT was logged after the line the previous
//                                 `expect log` matched (so two lines of one frame can both be
//                                 checked, in the order they were logged)
//   expect opened URL             the app opened the address URL (Application::openURL) after
//                                 the one the previous `expect opened` matched
//   snapshot FILE                 a PNG of the screen as the last frame drew it, to FILE inside the
//                                 data folder (a relative .png path); nothing without --render
//   expect pixel X Y R G B [TOL]  the screen pixel at (X, Y) (origin bottom left) has each channel
//                                 (0..255) within TOL (default 0) of R G B; needs --render
//   pixels WxH                    the X Y of later `expect pixel` and `print pixel` are on a screen
//                                 of W x H and go to the same place on the screen drawn (scaled;
//                                 the view and the interface scale with the screen's size)
//
// ---- Subjects and their values (stable: scenarios are written against them) ------------------
//   pref KEY         the stored value ("42", "0.5", the string itself) or `absent`
//   text PATH        the Text label's text
//   active PATH      `self=true hierarchy=false`
//   scene            the active scene's name (`none` before any scene has loaded)
//   tree [PATH]      one line per object, parents first, indented two spaces per depth, with
//                    ` (inactive)` after an object switched off itself; no PATH: every root
//                    (the active scene's, then the kept ones). For `expect tree`, give the value
//                    as one quoted string: "Canvas\n  Button\n  Panel (inactive)"
//   audio PATH       `clip=NAME playing=true loop=false mute=false volume=1.00` (clip=none)
//   transform PATH   `pos=(x, y, z) euler=(x, y, z) scale=(x, y, z)`: local values, two decimals
//   image PATH       `sprite=NAME color=RGBA(1.000, 1.000, 1.000, 1.000) fill=1.00 enabled=true`
//                    (sprite=none)
//   targets          one line per image target: `NAME found` or `NAME lost`; a card the camera
//                    found adds `corners=(x, y) (x, y) (x, y) (x, y)`: its picture's top left,
//                    top right, bottom right and bottom left in camera pixels, one decimal
//   rect PATH        the interface object's rectangle on the screen in whole pixels (origin bottom
//                    left), to aim drags and touches: `x=860 y=490 width=200 height=100 centre=(960, 540)`
//   gui              one line per immediate-mode draw of the last frame, in order:
//                    `texture rect=(x, y, w, h) texture=NAME depth=D`, `label rect=(..) text="TEXT"
//                    depth=D` or `button rect=(..) depth=D` (Gui coordinates: origin top left)
//   animator PATH    `state=walk idle=false walk=true eat=false mosquito=3`: the current state's
//                    short name, then every parameter in the controller's order (bools
//                    true/false, integers, floats with two decimals, triggers set/unset)
//   pixel X Y        `R G B` of the drawn screen at (X, Y), origin bottom left (needs --render:
//                    without a drawn frame it is a scenario error)
//   gallery          one line per saved photo or video, by name: `IMG_0001.png picture 1920x1080`,
//                    `VID_0001.mp4 video h264 1280x720 30fps 2.0s aac 48000Hz 2ch` (`(none)`)
//
// ---- Transcript --------------------------------------------------------------------------------
// Every line starts with the simulated time, `[t.ttt] ` (seconds, three decimals):
//   a log line       its text; warnings as `warning: TEXT`, errors as `error: TEXT`
//   a scene change   `scene NAME`
//   print            `SUBJECT [ARG]: VALUE`; for tree and targets a `SUBJECT [ARG]:` line and then
//                    one line per value line, indented two spaces (`(none)` when there is none)
//   a failed expect  `line N: expect SUBJECT [ARG] failed`, then `  expected: VALUE` and
//                    `  actual:   VALUE` (line breaks shown as \n)
// The runner plays one frame before the first command, so the first scene has loaded and started.
// With AppOptions::cameraFile (`--camera FILE`) the camera starts playing before that frame.
// When the app asks to quit, the command that caused it is the last one played: `the app quit`
// ends the transcript. Commands left after it are a failure (the scenario expected more of the
// app): `the app quit; N commands not played, from line L`.
//
// ---- Result --------------------------------------------------------------------------------------
// 0: every expect held; 1: one or more failed (the run carries on after a failure), or the app
// quit with commands left; 2: a scenario
// error ("line N: ..." on the error stream): a parse error (nothing runs), or a command that cannot
// run (no object at a path, no such component or action, wrong argument type, no open dialog).

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/App.h"
#include "app/Scenario.h"

namespace faunix {

class Runner {
public:
    // Writes the transcript to `transcript` and scenario errors to `errors`.
    Runner(App& app, std::ostream& transcript, std::ostream& errors);
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // Starts the app (when not started yet) and plays the scenario; returns the exit status.
    int run(const Scenario& scenario);

    // The value of a subject now (what `print` shows); throws std::runtime_error when it cannot
    // be read (no object at the path, no such component).
    std::string value(const scenario::Query& query);

    static constexpr int passed = 0;
    static constexpr int failed = 1;
    static constexpr int scenarioError = 2;

private:
    struct State;
    std::unique_ptr<State> state;
};

// Parses and plays a scenario text; parse errors go to `errors` as "line N: ..." (status 2).
int runScenario(App& app, std::string_view text, std::ostream& transcript, std::ostream& errors);
// The same for a scenario file ("cannot read FILE" on `errors`, status 2, when it cannot be read).
int runScenarioFile(App& app, const std::filesystem::path& file, std::ostream& transcript, std::ostream& errors);

}  // namespace faunix
