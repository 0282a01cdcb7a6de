#pragma once
// Scenario: a scripted run of the app, read from a line-based text (see Runner.h for the
// commands and the values they print and compare).
//
// Syntax: one command per line; blank lines and everything after a `#` outside a string are
// ignored. A string is "double quoted", with \" \\ and \n escapes; a path or a pref key may be
// quoted when it holds spaces or a `#`. An object argument is @PATH (or @"PATH").
//
// Parsing checks what can be checked without running: the command and subject names, the number
// of arguments, numbers, key names, the shape of paths. Each problem is reported as
// "line N: what is wrong".

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/Input.h"

namespace faunix {

namespace scenario {

struct ObjectPath {
    std::string path;
};
// A `call` argument: none, an int, a float, a string or an object path (resolved when it runs).
using Argument = std::variant<std::monostate, int, float, std::string, ObjectPath>;

enum class Subject {
    Pref,
    Text,
    Active,
    Scene,
    Tree,
    Audio,
    Transform,
    Image,
    Targets,
    Rect,
    Gui,
    Animator,
    Pixel,
    Gallery
};
std::string_view subjectName(Subject subject);

// What `print` shows and `expect` compares: a subject and its key or path (empty for scene and
// targets and gui, and for a tree of every root; "X Y" for a pixel).
struct Query {
    Subject subject = Subject::Scene;
    std::string argument;
};

struct Wait {
    double seconds = 0;
};
struct Frames {
    int count = 0;
};
struct Tap {
    std::string path;
};
struct Call {
    std::string path;  // empty: the one live instance of className
    std::string className;
    std::string action;
    Argument argument;
};
struct Card {
    std::string target;
    bool found = true;
};
// camera play FILE | camera stop | camera loop
struct CameraCommand {
    bool play = true;
    std::string file;   // the video, relative to the working folder
    bool loop = false;  // the video playing now starts again at its end (play is false)
};
enum class PermissionChoice { Allow, Deny, Forever };
struct Permission {
    PermissionChoice choice = PermissionChoice::Allow;
};
struct Key {
    engine::KeyCode key = engine::KeyCode::None;
    bool down = true;
};
enum class TouchStep { Begin, Move, End };
struct Touch {
    TouchStep step = TouchStep::Begin;
    int finger = 0;
    float x = 0, y = 0;
};
struct Drag {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double seconds = 0;
};
struct Print {
    Query query;
};
struct Expect {
    Query query;
    std::string expected;
};
struct ExpectLog {
    std::string text;
};
struct ExpectOpened {
    std::string url;
};
// The drawn screen: a PNG of it, or one pixel compared channel by channel within a tolerance.
struct Snapshot {
    std::string file;
};
struct ExpectPixel {
    int x = 0, y = 0;
    int r = 0, g = 0, b = 0;
    int tolerance = 0;
};
// The screen later pixel coordinates are written for (`pixels WxH`).
struct PixelFrame {
    int width = 0, height = 0;
};

using Body = std::variant<Wait, Frames, Tap, Call, Card, CameraCommand, Permission, Key, Touch, Drag, Print, Expect,
                          ExpectLog, ExpectOpened, Snapshot, ExpectPixel, PixelFrame>;

struct Command {
    int line = 0;        // 1-based line in the scenario text
    std::string source;  // the line as written, without its comment
    Body body;
};

struct Error {
    int line = 0;
    std::string message;
    std::string text() const { return "line " + std::to_string(line) + ": " + message; }
};

}  // namespace scenario

class Scenario {
public:
    // Reads a whole scenario; check errors() before running it.
    static Scenario parse(std::string_view text);

    const std::vector<scenario::Command>& commands() const { return list; }
    const std::vector<scenario::Error>& errors() const { return problems; }
    bool ok() const { return problems.empty(); }

private:
    std::vector<scenario::Command> list;
    std::vector<scenario::Error> problems;
};

// Checks the shape of an object path: "Root/a/b", "/Root/a" or "//name[/a/b]", no empty names.
bool validObjectPath(std::string_view path);

}  // namespace faunix
