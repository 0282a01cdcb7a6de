/*
 * Plays a parsed scenario against the app and writes a time-stamped transcript of what happens.
 * Commands are dispatched by type to handlers that feed input, step the engine or read state back
 * as text; print and expect take that text from the same function, so they agree on its format.
 * Log lines and scene loads reach the transcript through callbacks holding a raw pointer to the
 * runner's state, set up before the app starts and taken down in the destructor. A failed
 * expectation is counted and the run goes on, while a command that cannot run throws and ends it.
 */
#include "app/Runner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "app/CameraInput.h"
#include "app/GalleryListing.h"
#include "app/RunnerDrawing.h"
#include "platform/ar/CameraTracker.h"
#include "platform/ar/ImageTargetTracker.h"
#include "platform/core/Actions.h"
#include "platform/device/PermissionBridge.h"
#include "platform/io/Prefs.h"
#include "platform/media/AudioSource.h"
#include "platform/media/Gallery.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/world/Animator.h"

namespace faunix {

using namespace scenario;

namespace {

// A command that cannot run; ends the run with status 2.
struct CommandError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Rounds to milliseconds and ends in a space, so callers append their text directly: 1.5 gives
// "[1.500] ".
std::string stamp(double time) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "[%.3f] ", time);
    return buffer;
}

std::string boolText(bool value) { return value ? "true" : "false"; }

std::string fixed2(float value) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
    std::string text = buffer;
    // A small negative such as -0.001 prints as "-0.00"; dropping the sign keeps an expectation on
    // zero independent of float noise.
    if (text == "-0.00") text = "0.00";
    return text;
}

std::string vector3(engine::Vector3 v) { return "(" + fixed2(v.x) + ", " + fixed2(v.y) + ", " + fixed2(v.z) + ")"; }

// Euler angles read back from a rotation come out in [0, 360) with float noise: 359.999 reads 0.00.
engine::Vector3 tidyAngles(engine::Vector3 v) {
    for (float* a : {&v.x, &v.y, &v.z}) {
        *a = std::fmod(*a, 360.f);
        // fmod keeps the sign of its first operand, so -90 is still -90 here and becomes 270.
        if (*a < 0) *a += 360.f;
        // From 359.995 up, two decimals would show "360.00". This also catches tiny negatives:
        // -0.00001 plus 360 rounds to exactly 360 in a float.
        if (*a >= 359.995f) *a = 0;
    }
    return v;
}

// Writes line breaks as a backslash and n, so a multi-line value takes one line in a failure
// report. Other characters pass unchanged, backslashes included.
std::string oneLine(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

// Walks parents before children, two spaces deeper per level. The break goes before a line unless
// the string is still empty, so several roots can be appended to one string. The "(inactive)" mark
// follows the object's own flag: a child that is on under a parent that is off carries no mark.
void treeLines(const engine::GameObject& object, int depth, std::string& out) {
    if (!out.empty()) out += '\n';
    out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + object.name();
    if (!object.activeSelf()) out += " (inactive)";
    for (std::size_t i = 0; i < object.childCount(); ++i) treeLines(object.child(i), depth + 1, out);
}

// The same label heads a printed value and names the query in a failed expectation.
std::string queryLabel(const Query& query) {
    std::string label(subjectName(query.subject));
    if (!query.argument.empty()) label += " " + query.argument;
    return label;
}

// Subjects whose value may span several lines. doPrint lays these out as an indented block and
// says "(none)" when they are empty.
bool multiLine(Subject subject) {
    return subject == Subject::Tree || subject == Subject::Targets || subject == Subject::Gui ||
        subject == Subject::Gallery;
}

// ---- the parts that live in the UI, audio and tracker components -------------------------------

template <class C>
C& component(engine::GameObject& object, std::string_view className) {
    // Callers get a reference they need not check: a component that is not there throws
    // CommandError, which ends the run with the object's path in the message.
    C* found = object.getComponent<C>();
    if (!found) throw CommandError("'" + object.path() + "' has no " + std::string(className));
    return *found;
}

// A tap the event system cannot deliver (nothing at or above the object takes pointer events)
// is played as a finger: finger 0 goes down at the centre of the object's rectangle, and lifts
// there a frame later, which is how the immediate-mode interface (Gui::button) sees a tap.
void tapObject(engine::Engine& engine, engine::GameObject& object) {
    if (engine.service<engine::EventSystem>().click(object)) return;
    const std::string nothing = "nothing at or above '" + object.path() + "' takes a tap";
    // Without a rectangle there is no screen position to put the finger on.
    if (!object.getComponent<engine::RectTransform>()) throw CommandError(nothing);
    engine::Input& input = engine.input();
    // An earlier touch command may still hold finger 0, and a tap on top of it would mix the two
    // gestures.
    if (input.fingerHeld(0)) throw CommandError("finger 0 is down; lift it before a tap");
    const engine::RectFrame frame = engine::rectFrame(object);
    const engine::Vector2 at = frame.toScreen(frame.rect).center();
    input.touchBegin(0, at);
    // Stepping between the press and the lift puts them in separate frames; without this step the
    // interface would have no frame in which the finger is down.
    engine.step();
    input.touchEnd(0, at);
    engine.step();
    // The Gui keeps the frame of its last click. Requiring it to equal the current frame count
    // means that an older click is not taken for this one, and that a tap which hit no button is
    // an error.
    const engine::Gui* gui = engine.findService<engine::Gui>();
    if (!gui || gui->lastClickFrame() != engine.frameCount()) throw CommandError(nothing);
}

std::string textOf(engine::GameObject& object) { return component<engine::Text>(object, "Text").text; }

// An image without a sprite reads "sprite=none", so the line has the same fields either way.
std::string imageOf(engine::GameObject& object) {
    const engine::Image& image = component<engine::Image>(object, "Image");
    return std::string("sprite=") + (image.sprite ? image.sprite->name() : "none") +
        " color=" + engine::toString(image.color) + " fill=" + fixed2(image.fillAmount) +
        " enabled=" + boolText(image.enabled());
}

std::string rectOf(engine::GameObject& object) {
    // Called for its check alone: it throws when the object has no RectTransform, before the frame
    // is worked out.
    component<engine::RectTransform>(object, "RectTransform");
    const engine::RectFrame frame = engine::rectFrame(object);
    const engine::Rect r = frame.toScreen(frame.rect);
    // Rounds to the nearest whole pixel. The fields are rounded separately, so the centre can
    // differ from one computed out of the printed numbers: x 0.4 and width 20.4 print as 0 and 20,
    // but the centre 10.6 prints as 11.
    const auto whole = [](float v) { return std::to_string(static_cast<long>(std::lround(v))); };
    return "x=" + whole(r.x) + " y=" + whole(r.y) + " width=" + whole(r.width) + " height=" + whole(r.height) +
        " centre=(" + whole(r.center().x) + ", " + whole(r.center().y) + ")";
}

std::string audioOf(engine::GameObject& object) {
    const engine::AudioSource& source = component<engine::AudioSource>(object, "AudioSource");
    return std::string("clip=") + (source.clip ? source.clip->name() : "none") +
        " playing=" + boolText(source.isPlaying()) + " loop=" + boolText(source.loop) +
        " mute=" + boolText(source.mute) + " volume=" + fixed2(source.volume);
}

// A card found by the camera also shows where it is in the camera picture.
std::string cornersOf(engine::Engine& engine, const std::string& target) {
    // A card reported by the scenario need not have a sighting, and there may be no camera tracker
    // at all. Both cases give an empty string, which leaves the target's line at plain "found".
    const auto* camera = engine.findService<engine::CameraTracker>();
    const std::optional<engine::CardSighting> seen = camera ? camera->sighting(target) : std::nullopt;
    if (!seen || !seen->found) return {};
    std::string text = " corners=";
    for (std::size_t k = 0; k < 4; ++k) {
        char buffer[64];
        // The four corners are separated by spaces, with none before the first: " corners=(10.0,
        // 20.0) (110.0, 20.0) ...".
        std::snprintf(buffer, sizeof buffer, "%s(%.1f, %.1f)", k ? " " : "", static_cast<double>(seen->corners[k].x),
                      static_cast<double>(seen->corners[k].y));
        text += buffer;
    }
    return text;
}

// Lists the current state, then the parameters in the controller's order, each read with the
// getter for its type. A new parameter type needs a case here, or its name is printed with nothing
// after the equals sign.
std::string animatorOf(engine::GameObject& object) {
    const engine::Animator& animator = component<engine::Animator>(object, "Animator");
    std::string out = "state=" + animator.currentState().name;
    for (const engine::AnimatorParameter& p : animator.controller.parameters) {
        out += " " + p.name + "=";
        switch (p.type) {
            case engine::AnimatorParameterType::Bool: out += boolText(animator.getBool(p.name)); break;
            case engine::AnimatorParameterType::Int: out += std::to_string(animator.getInteger(p.name)); break;
            case engine::AnimatorParameterType::Float: out += fixed2(animator.getFloat(p.name)); break;
            case engine::AnimatorParameterType::Trigger: out += animator.getTrigger(p.name) ? "set" : "unset"; break;
        }
    }
    return out;
}

// Corners are asked for only when the target is found, so a lost card shows no stale position.
std::string targetsOf(engine::Engine& engine) {
    std::string lines;
    for (const engine::TargetState& target : engine.service<engine::ImageTargetTracker>().targets())
        lines += (lines.empty() ? "" : "\n") + target.name +
            (target.found ? " found" + cornersOf(engine, target.name) : " lost");
    return lines;
}

// This frame's immediate-mode draws, one line each: kind, rectangle, then texture, text and depth.
std::string guiOf(engine::Engine& engine) {
    const engine::Gui* gui = engine.findService<engine::Gui>();
    // Without a Gui the answer is empty, the same as for a frame that drew nothing.
    if (!gui) return {};
    std::string lines;
    for (const engine::GuiDraw& draw : gui->draws()) {
        using Kind = engine::GuiDraw::Kind;
        const char* kind = draw.kind == Kind::Texture ? "texture" : draw.kind == Kind::Label ? "label" : "button";
        std::string line = std::string(kind) + " rect=(" + fixed2(draw.rect.x) + ", " + fixed2(draw.rect.y) + ", " +
            fixed2(draw.rect.width) + ", " + fixed2(draw.rect.height) + ")";
        if (draw.kind == Kind::Texture)
            line += " texture=" + (draw.texture ? draw.texture->name() : std::string("none"));
        if (draw.kind == Kind::Label) line += " text=\"" + draw.text + "\"";
        line += " depth=" + std::to_string(draw.depth);
        lines += (lines.empty() ? "" : "\n") + line;
    }
    return lines;
}

// The loop flag is looked at first, so the play flag has no effect on a loop command. With neither
// flag set the camera is stopped.
void playCamera(engine::Engine& engine, const CameraCommand& command) {
    if (command.loop) {
        if (!loopCamera(engine)) throw CommandError("camera loop: the camera plays no video");
        return;
    }
    if (!command.play) {
        stopCamera(engine);
        return;
    }
    std::string error;
    if (!startCamera(engine, command.file, &error)) throw CommandError("camera: " + error);
}

void reportCard(engine::Engine& engine, const std::string& target, bool found) {
    engine.service<engine::ImageTargetTracker>().report(target, found);
}

// Any choice other than Allow or Deny is passed on as DenyForGood. Answering when no dialog is
// open ends the run, since the scenario and the app are then out of step.
void answerPermission(engine::Engine& engine, PermissionChoice choice) {
    const engine::PermissionAnswer reply = choice == PermissionChoice::Allow ? engine::PermissionAnswer::Allow
        : choice == PermissionChoice::Deny                                   ? engine::PermissionAnswer::Deny
                                                                             : engine::PermissionAnswer::DenyForGood;
    if (!engine.service<engine::PermissionBridge>().answer(reply)) throw CommandError("no permission dialog is open");
}

}  // namespace

// ---- runner ------------------------------------------------------------------------------------

struct Runner::State {
    // The app and both streams are held by reference, so they must outlive the runner.
    App& app;
    engine::Engine& engine;
    std::ostream& out;
    std::ostream& err;
    // Kept so that the destructor can remove exactly this listener from the engine.
    engine::ListenerId sceneListener = 0;
    // Lines are only appended, which keeps the search position below valid as the log grows.
    std::vector<std::string> logged;   // every line logged in the run
    std::size_t logSearchFrom = 0;     // the line after the one the last `expect log` matched
    std::size_t openedSearchFrom = 0;  // the same for `expect opened`
    int failures = 0;
    // Counts all expect commands, passed or failed, for the "2 of 5 expectations failed" line at
    // the end.
    int expectations = 0;
    PixelFrame pixelFrame;  // the screen pixel coordinates are written for (none: the one drawn)

    State(App& runApp, std::ostream& output, std::ostream& errors)
        : app(runApp), engine(runApp.engine()), out(output), err(errors) {}

    double now() const { return engine.time().time; }

    // Puts the same stamp before each line of the text: "a", a line break and "b" at 1.5 give
    // "[1.500] a" and "[1.500] b". The loop runs at least once, so empty text still writes a
    // stamp.
    void write(double time, std::string_view text) {
        const std::string prefix = stamp(time);
        std::size_t start = 0;
        while (true) {
            const std::size_t newline = text.find('\n', start);
            out << prefix << text.substr(start, newline == std::string_view::npos ? text.npos : newline - start)
                << '\n';
            if (newline == std::string_view::npos) break;
            start = newline + 1;
        }
        // Flushed on each call so that the transcript is up to date even if the process ends
        // abruptly during the next command.
        out.flush();
    }

    void onLog(const engine::LogLine& line) {
        const char* marker = line.level == engine::LogLevel::Error ? "error: "
            : line.level == engine::LogLevel::Warning              ? "warning: "
                                                                   : "";
        // The line's own time is used rather than the current one, because the constructor also
        // passes in lines logged earlier.
        write(line.time, marker + line.text);
        // Stored without the "error: " or "warning: " marker, so `expect log` is written with the
        // bare message.
        logged.push_back(line.text);
    }

    engine::GameObject& object(const std::string& path) {
        engine::GameObject* found = engine.findObject(path);
        if (!found) throw CommandError("no object at '" + path + "'");
        return *found;
    }

    // Compares class names exactly and keeps the order in which the object returns its components.
    std::vector<engine::Component*> componentsNamed(engine::GameObject& object, std::string_view className) {
        std::vector<engine::Component*> found;
        for (engine::Component* c : object.getComponents<engine::Component>())
            if (c->className() == className) found.push_back(c);
        return found;
    }

    // Finds the component a call is meant for. With a path it is the first one of that class on
    // the object, whether or not the object is active. Without a path the whole scene is searched
    // and exactly one match on an active object is required, because picking one of several would
    // make the result depend on tree order.
    engine::Component& callTarget(const Call& call) {
        if (!call.path.empty()) {
            engine::GameObject& target = object(call.path);
            const auto found = componentsNamed(target, call.className);
            if (found.empty()) throw CommandError("'" + call.path + "' has no " + call.className + " component");
            return *found.front();
        }
        std::vector<engine::Component*> live;
        for (engine::GameObject* root : engine.roots())
            root->forEachInTree([&](engine::GameObject& o) {
                // Leaves just this object out; the walk goes on, and the others are checked for
                // themselves.
                if (!o.activeInHierarchy()) return;
                for (engine::Component* c : componentsNamed(o, call.className)) live.push_back(c);
            });
        if (live.empty()) throw CommandError("no live " + call.className + " on an active object");
        if (live.size() > 1) {
            std::string where;
            // The error lists the path of each candidate, so the scenario's author can choose one
            // for the @PATH form.
            for (engine::Component* c : live) where += (where.empty() ? "'" : ", '") + c->gameObject().path() + "'";
            throw CommandError(std::to_string(live.size()) + " live " + call.className + " components (" + where +
                               "); name one with call @PATH " + call.className + "." + call.action);
        }
        return *live.front();
    }

    // An object path is looked up when the command runs, not when the scenario is parsed, so it
    // can name an object created earlier in the run. Other argument kinds pass through unchanged.
    engine::ActionArg actionArg(const Argument& argument) {
        return std::visit(
            [&](const auto& a) -> engine::ActionArg {
                using A = std::decay_t<decltype(a)>;
                if constexpr (std::is_same_v<A, ObjectPath>)
                    return engine::Ref<engine::GameObject>(object(a.path));
                else
                    return a;
            },
            argument);
    }

    // Target and argument are resolved before the try block, so a wrong path ends the run.
    // Exceptions thrown by the action itself belong to the app and are reported through the engine
    // instead.
    void doCall(const Call& call) {
        engine::Component& target = callTarget(call);
        const engine::ActionArg arg = actionArg(call.argument);
        try {
            const engine::ActionCall result = engine::callAction(target, call.action, arg);
            if (!result.ran) throw CommandError(result.error);
        } catch (const CommandError&) {
            // CommandError is itself a std::exception; without this clause the next handler would
            // report a command that could not run as the app's failure, and the run would go on.
            throw;
        } catch (const std::exception& error) {
            // The app's own failure: logged in the component's name, and the run goes on.
            engine.reportFailure(target, call.action, error);
        }
    }

    // Plays a whole gesture with finger 0: one frame for the press, one for each move and one for
    // the lift. It therefore takes two frames more than the moves need.
    void doDrag(const Drag& drag) {
        engine::Input& input = engine.input();
        if (input.fingerHeld(0)) throw CommandError("finger 0 is already down; lift it before a drag");
        const engine::Vector2 from{drag.x1, drag.y1}, to{drag.x2, drag.y2};
        input.touchBegin(0, from);
        engine.step();
        // Rounds up to whole frames: 0.1 s at 0.02 s a frame is 5 moves. The 1e-6 stops a quotient
        // such as 5.0000001 from becoming 6, and a drag of zero seconds still gets one move.
        const int moves = std::max(1, static_cast<int>(std::ceil(drag.seconds / engine.frameTime() - 1e-6)));
        for (int i = 1; i <= moves; ++i) {
            // Counting from 1 makes t end at 1, so the last move reaches the end point: from 100
            // to 200 in 4 moves gives 125, 150, 175, 200.
            const float t = static_cast<float>(i) / static_cast<float>(moves);
            input.touchMove(0, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
            engine.step();
        }
        input.touchEnd(0, to);
        engine.step();
    }

    // Changes the input without stepping the engine, so several fingers can change within one
    // frame. The scenario needs a later command that steps, such as a wait, before the app's
    // frames run with it.
    void doTouch(const Touch& touch) {
        const engine::Vector2 at{touch.x, touch.y};
        engine::Input& input = engine.input();
        switch (touch.step) {
            case TouchStep::Begin: input.touchBegin(touch.finger, at); break;
            case TouchStep::Move: input.touchMove(touch.finger, at); break;
            case TouchStep::End: input.touchEnd(touch.finger, at); break;
        }
    }

    // Reads one piece of the app's state as text, for both print and expect. A change to a format
    // here therefore changes what existing scenarios must expect. Naming an object that does not
    // exist throws and ends the run instead of giving an empty value.
    std::string value(const Query& query) {
        switch (query.subject) {
            case Subject::Pref: return engine::Prefs::format(engine.prefs().value(query.argument));
            case Subject::Scene: {
                const engine::Scene& scene = engine.activeScene();
                // "none" needs both a negative index and an empty name; a scene with a name shows
                // it whatever its index.
                return scene.buildIndex() < 0 && scene.name().empty() ? "none" : scene.name();
            }
            case Subject::Active: {
                engine::GameObject& o = object(query.argument);
                // The two flags differ when a parent is off: the object reads "self=true
                // hierarchy=false".
                return "self=" + boolText(o.activeSelf()) + " hierarchy=" + boolText(o.activeInHierarchy());
            }
            case Subject::Transform: {
                const engine::Transform& t = object(query.argument).transform();
                // Values are relative to the parent, so moving the parent leaves this text
                // unchanged.
                return "pos=" + vector3(t.localPosition()) + " euler=" + vector3(tidyAngles(t.localEulerAngles())) +
                    " scale=" + vector3(t.localScale());
            }
            case Subject::Tree: {
                std::string lines;
                // Without an argument all roots are listed, each starting at no indent.
                if (!query.argument.empty())
                    treeLines(object(query.argument), 0, lines);
                else
                    for (engine::GameObject* root : engine.roots()) treeLines(*root, 0, lines);
                return lines;
            }
            case Subject::Text: return textOf(object(query.argument));
            case Subject::Audio: return audioOf(object(query.argument));
            case Subject::Image: return imageOf(object(query.argument));
            case Subject::Targets: return targetsOf(engine);
            case Subject::Rect: return rectOf(object(query.argument));
            case Subject::Gui: return guiOf(engine);
            case Subject::Animator: return animatorOf(object(query.argument));
            case Subject::Pixel: {
                // The argument holds both coordinates: "640 360" splits at the space into 640 and
                // 360. std::stoi throws on text that is not a number, which ends the run at this
                // command.
                const std::size_t space = query.argument.find(' ');
                const auto [x, y] =
                    onScreen(std::stoi(query.argument.substr(0, space)), std::stoi(query.argument.substr(space + 1)));
                return pixelText(engine, x, y);
            }
            case Subject::Gallery: return galleryListing(engine.service<engine::Gallery>());
        }
        return {};
    }

    // Prints a single-line subject as "label: value" and the others as a block under the label,
    // where an empty result is spelled out as "(none)".
    void doPrint(const Print& print) {
        const std::string text = value(print.query);
        const std::string label = queryLabel(print.query);
        if (!multiLine(print.query.subject)) {
            // An empty value leaves no space after the colon.
            write(now(), text.empty() ? label + ":" : label + ": " + text);
            return;
        }
        if (text.empty()) {
            write(now(), label + ": (none)");
            return;
        }
        std::string block = label + ":";
        std::size_t start = 0;
        while (true) {
            const std::size_t newline = text.find('\n', start);
            // Indents each line of the value by two spaces; write then stamps every line of the
            // block, the label included.
            block += "\n  " + text.substr(start, newline == std::string::npos ? std::string::npos : newline - start);
            if (newline == std::string::npos) break;
            start = newline + 1;
        }
        write(now(), block);
    }

    // Records the failure and returns without throwing, so one run can show several failed
    // expectations. The report takes three transcript lines, since both values are folded to one
    // line each.
    void fail(int line, const std::string& what, const std::string& expected, const std::string& actual) {
        ++failures;
        write(now(),
              "line " + std::to_string(line) + ": expect " + what + " failed\n  expected: " + oneLine(expected) +
                  "\n  actual:   " + oneLine(actual));
    }

    void doExpect(int line, const Expect& expect) {
        ++expectations;
        const std::string actual = value(expect.query);
        // The texts must be identical: an expected "1.0" does not match "1.00".
        if (actual != expect.expected) fail(line, queryLabel(expect.query), expect.expected, actual);
    }

    // Looks for `wanted` in lines[from...]; a match moves `from` past it, a miss leaves it.
    void expectNext(int line, const std::string& what, const std::vector<std::string>& lines, std::size_t& from,
                    const std::string& wanted, const char* none) {
        ++expectations;
        // Expectations must follow the order of the lines. With A, B and C logged, expecting B
        // moves the position to 2; expecting A after that fails, because the search starts at C.
        for (std::size_t i = from; i < lines.size(); ++i)
            if (lines[i] == wanted) {
                from = i + 1;
                return;
            }
        std::string actual;
        // The report shows just the lines still open to a match, not those already passed over.
        for (std::size_t i = from; i < lines.size(); ++i) actual += (actual.empty() ? "" : "\n") + lines[i];
        fail(line, what, wanted, from >= lines.size() ? none : actual);
    }

    // Converts a coordinate written for the scenario's pixel frame into one on the drawn screen. A
    // frame width of 0 means none was set, and the coordinate is used as it stands.
    std::pair<int, int> onScreen(int x, int y) {
        if (!pixelFrame.width) return {x, y};
        return scaledPixel(engine, x, y, pixelFrame.width, pixelFrame.height);
    }

    void doExpectPixel(int line, const ExpectPixel& expect) {
        ++expectations;
        std::string actual;
        const auto [x, y] = onScreen(expect.x, expect.y);
        // The check uses the converted position, while the report names the coordinates as the
        // scenario wrote them, so the failing line can be found by its text. A tolerance of 0 is
        // left out of the report.
        if (!pixelMatches(engine, x, y, expect.r, expect.g, expect.b, expect.tolerance, actual))
            fail(line, "pixel " + std::to_string(expect.x) + " " + std::to_string(expect.y),
                 std::to_string(expect.r) + " " + std::to_string(expect.g) + " " + std::to_string(expect.b) +
                     (expect.tolerance ? " (within " + std::to_string(expect.tolerance) + ")" : ""),
                 actual);
    }

    // Picks the handler at compile time from the command's type. A new command type needs its own
    // branch here: one that matches none still compiles and does nothing. The expecting commands
    // are also given their scenario line for the report.
    void execute(const Command& command) {
        std::visit(
            [&](const auto& c) {
                using C = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<C, Wait>)
                    engine.runFor(c.seconds);
                else if constexpr (std::is_same_v<C, Frames>)
                    engine.runFrames(c.count);
                else if constexpr (std::is_same_v<C, Tap>) {
                    engine::GameObject& target = object(c.path);
                    // An object also counts as inactive when one of its parents is off.
                    if (!target.activeInHierarchy())
                        throw CommandError("'" + c.path + "' is inactive; it cannot be tapped");
                    tapObject(engine, target);
                } else if constexpr (std::is_same_v<C, Call>)
                    doCall(c);
                else if constexpr (std::is_same_v<C, Card>)
                    reportCard(engine, c.target, c.found);
                else if constexpr (std::is_same_v<C, CameraCommand>)
                    playCamera(engine, c);
                else if constexpr (std::is_same_v<C, Permission>)
                    answerPermission(engine, c.choice);
                else if constexpr (std::is_same_v<C, Key>) {
                    if (c.down)
                        engine.input().keyDown(c.key);
                    else
                        engine.input().keyUp(c.key);
                } else if constexpr (std::is_same_v<C, Touch>)
                    doTouch(c);
                else if constexpr (std::is_same_v<C, Drag>)
                    doDrag(c);
                else if constexpr (std::is_same_v<C, Print>)
                    doPrint(c);
                else if constexpr (std::is_same_v<C, Expect>)
                    doExpect(command.line, c);
                else if constexpr (std::is_same_v<C, ExpectLog>)
                    expectNext(command.line, "log", logged, logSearchFrom, c.text, "(nothing logged)");
                else if constexpr (std::is_same_v<C, ExpectOpened>)
                    expectNext(command.line, "opened", engine.application().openedURLs(), openedSearchFrom, c.url,
                               "(nothing opened)");
                else if constexpr (std::is_same_v<C, Snapshot>)
                    snapshot(engine, app.dataFolder() / c.file);
                else if constexpr (std::is_same_v<C, ExpectPixel>)
                    doExpectPixel(command.line, c);
                else if constexpr (std::is_same_v<C, PixelFrame>)
                    pixelFrame = c;
            },
            command.body);
    }
};

Runner::Runner(App& app, std::ostream& transcript, std::ostream& errors)
    : state(std::make_unique<State>(app, transcript, errors)) {
    engine::Engine& engine = state->engine;
    // Lines logged while the app was being built are copied first and the sink is set afterwards,
    // so they appear once and ahead of later ones.
    for (const engine::LogLine& line : engine.log().lines()) state->onLog(line);
    // The callbacks capture the State and not the Runner. State is on the heap and keeps its
    // address until the destructor has detached them.
    engine.log().setSink([s = state.get()](const engine::LogLine& line) { s->onLog(line); });
    state->sceneListener = engine.sceneLoaded.add(
        [s = state.get()](engine::Scene& scene) { s->write(s->now(), "scene " + scene.name()); });
}

// The engine belongs to the app and lives on after the runner. A callback left attached would use
// the State after it has been freed.
Runner::~Runner() {
    state->engine.log().setSink({});
    state->engine.sceneLoaded.remove(state->sceneListener);
}

std::string Runner::value(const Query& query) { return state->value(query); }

// Returns scenarioError when the scenario cannot be played, failed when an expectation did not
// hold or the app quit with commands left, and passed otherwise.
int Runner::run(const Scenario& scenario) {
    // Parse errors are all listed before the app is started, so a scenario with a typing mistake
    // plays none of its commands.
    if (!scenario.ok()) {
        for (const Error& error : scenario.errors()) state->err << error.text() << '\n';
        return scenarioError;
    }
    state->app.start();
    if (const auto& video = state->app.options().cameraFile; !video.empty()) {
        std::string error;
        if (!startCamera(state->engine, video, &error)) {
            state->err << "camera: " << error << '\n';
            return scenarioError;
        }
    }
    // One frame runs before the first command, so that command meets an app that has already been
    // stepped.
    state->engine.step();
    const auto& commands = scenario.commands();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        try {
            state->execute(commands[i]);
        } catch (const std::exception& error) {
            // Any exception from a command ends the run here with the command's line number; the
            // closing count of failed expectations is not written.
            state->err << Error{commands[i].line, error.what()}.text() << '\n';
            return scenarioError;
        }
        // Checked once the command has finished, so a quit requested in the middle of a drag is
        // acted on after the drag.
        if (state->engine.application().quitRequested()) {
            // The app has ended: what the scenario says after this cannot happen, and did not.
            const std::size_t left = commands.size() - i - 1;
            // Quitting on the last command is a normal end, and the expectations still decide the
            // status below. With 10 commands and a quit at index 6, 3 are left, and the run counts
            // as failed even if all expectations so far held.
            if (left == 0) {
                state->write(state->now(), "the app quit");
                break;
            }
            state->write(state->now(),
                         "the app quit; " + std::to_string(left) + " commands not played, from line " +
                             std::to_string(commands[i + 1].line));
            return failed;
        }
    }
    if (state->failures > 0) {
        state->write(
            state->now(),
            std::to_string(state->failures) + " of " + std::to_string(state->expectations) + " expectations failed");
        return failed;
    }
    return passed;
}

int runScenario(App& app, std::string_view text, std::ostream& transcript, std::ostream& errors) {
    const Scenario scenario = Scenario::parse(text);
    // The runner is local, so its callbacks are detached from the app before the caller gets
    // control back.
    Runner runner(app, transcript, errors);
    return runner.run(scenario);
}

int runScenarioFile(App& app, const std::filesystem::path& file, std::ostream& transcript, std::ostream& errors) {
    // Binary mode hands the parser the file's bytes without line-end translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        errors << "cannot read " << file.string() << '\n';
        // An unreadable file gives the same status as a scenario with errors, and the app is not
        // started.
        return Runner::scenarioError;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return runScenario(app, text.str(), transcript, errors);
}

}  // namespace faunix
