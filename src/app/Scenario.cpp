/*
 * Turns scenario text into typed commands and collects a message for each line it cannot read.
 * Scenario::parse cuts the text into lines, tokenize splits a line into words with their written
 * spans, and parseBody picks the command by its first word and reads the arguments through
 * LineParser, with readQuery taking the subjects of print and expect. A step that finds a problem
 * throws LineError, which parse catches line by line, so one bad line neither stops the reading
 * nor yields a command. Object paths are checked for shape and not looked up.
 */
#include "app/Scenario.h"

#include <algorithm>
#include <filesystem>

#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace faunix {

namespace scenario {

// The spellings match subjectOf's table, so a subject turned into text reads back as the same
// subject. A new subject needs an entry in both.
std::string_view subjectName(Subject subject) {
    switch (subject) {
        case Subject::Pref: return "pref";
        case Subject::Text: return "text";
        case Subject::Active: return "active";
        case Subject::Scene: return "scene";
        case Subject::Tree: return "tree";
        case Subject::Audio: return "audio";
        case Subject::Transform: return "transform";
        case Subject::Image: return "image";
        case Subject::Targets: return "targets";
        case Subject::Rect: return "rect";
        case Subject::Gui: return "gui";
        case Subject::Animator: return "animator";
        case Subject::Pixel: return "pixel";
        case Subject::Gallery: return "gallery";
    }
    // Reached only by a value that is none of the enumerators. Leaving out a default case lets
    // compilers warn about a forgotten subject.
    return "?";
}

}  // namespace scenario

namespace {

using namespace scenario;

// One word of a line. The flags keep how it was written, because the text alone cannot tell 5 from
// "5" or a plain word from an @PATH, and the argument of `call` depends on that.
struct Token {
    std::string text;  // unescaped; without the leading '@' of an object token
    bool quoted = false;
    bool at = false;                 // written as @PATH or @"PATH"
    std::size_t begin = 0, end = 0;  // the written span in the line
};

// A problem in the line being read.
struct LineError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Line {
    std::string source;  // the line without its comment, trimmed on the right
    std::vector<Token> tokens;
};

// Splits a line into words and drops its comment. "  wait 2 # x" gives wait with the span 2 to 6,
// 2 with the span 7 to 8, and the source "wait 2". A blank or comment-only line gives no tokens
// and an empty source.
Line tokenize(std::string_view line) {
    Line result;
    std::size_t i = 0;
    // A carriage return counts as space, so lines ending in CR LF read the same as lines ending in
    // LF.
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    std::size_t contentEnd = 0;
    while (i < line.size()) {
        if (space(line[i])) {
            ++i;
            continue;
        }
        // Seen only between words: a # inside quotes is consumed by the string loop below, while
        // one right after a bare word ends that word and is then found here.
        if (line[i] == '#') break;
        Token token;
        token.begin = i;
        if (line[i] == '@') {
            // The @ leaves the text but stays in the span, which began before it, so rest() can
            // return it as written.
            token.at = true;
            ++i;
        }
        if (i < line.size() && line[i] == '"') {
            token.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c != '\\') {
                    token.text += c;
                    continue;
                }
                // A backslash at the very end leaves the string open, so it is reported as
                // unterminated.
                if (i >= line.size()) break;
                const char e = line[i++];
                if (e == '"' || e == '\\')
                    token.text += e;
                else if (e == 'n')
                    token.text += '\n';
                else
                    throw LineError(std::string("unknown escape \\") + e + " in a string (use \\\", \\\\ or \\n)");
            }
            if (!closed) throw LineError("unterminated string");
            // Refuses input such as "a"b, which would otherwise become two words with nothing
            // between them.
            if (i < line.size() && !space(line[i]) && line[i] != '#')
                throw LineError("a string must be followed by a space");
        } else {
            while (i < line.size() && !space(line[i]) && line[i] != '#') token.text += line[i++];
        }
        token.end = i;
        // Moves only when a word is finished, which keeps trailing spaces and the comment out of
        // `source`.
        contentEnd = i;
        result.tokens.push_back(std::move(token));
    }
    result.source = std::string(line.substr(0, contentEnd));
    const std::size_t first = result.source.find_first_not_of(" \t");
    result.source = first == std::string::npos ? std::string() : result.source.substr(first);
    return result;
}

std::string shown(const Token& t) { return t.at ? "@" + t.text : t.text; }

// Gives a value only when the whole text is used: 1.5 is no int, 12px is no number, and an empty
// text or one outside T's range gives nothing. from_chars ignores the locale and takes no leading
// + or space.
template <class T>
std::optional<T> number(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    // from_chars also accepts inf and nan, and neither would be stopped by the callers' `*value <
    // 0` checks.
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(value)) return std::nullopt;
    return value;
}

// Typed access to the words of one line by index, where 0 is the command itself. The readers
// return a checked value or throw LineError saying what was expected. Only a reference is kept, so
// the Line must outlive the parser.
class LineParser {
public:
    explicit LineParser(const Line& parsed) : line(parsed) {}

    const Token& word(std::size_t index, std::string_view what) const {
        if (index >= line.tokens.size()) throw LineError("missing " + std::string(what));
        return line.tokens[index];
    }
    // `count` includes the command word, so a command with one argument passes 2.
    void noMoreAfter(std::size_t count) const {
        if (line.tokens.size() > count) throw LineError("unexpected '" + shown(line.tokens[count]) + "'");
    }
    bool has(std::size_t index) const { return index < line.tokens.size(); }

    std::string plain(std::size_t index, std::string_view what) const {
        const Token& t = word(index, what);
        if (t.at) throw LineError("expected " + std::string(what) + ", not '" + shown(t) + "'");
        return t.text;
    }
    std::string path(std::size_t index) const {
        std::string p = plain(index, "an object path");
        if (!validObjectPath(p)) throw LineError("bad object path '" + p + "'");
        return p;
    }
    double seconds(std::size_t index) const {
        const Token& t = word(index, "seconds");
        // A quoted word never counts as a number, here and in the other numeric readers.
        const auto value = t.quoted ? std::nullopt : number<double>(t.text);
        if (!value || *value < 0) throw LineError("expected seconds (a number, 0 or more), not '" + shown(t) + "'");
        return *value;
    }
    int count(std::size_t index) const {
        const Token& t = word(index, "a frame count");
        const auto value = t.quoted ? std::nullopt : number<int>(t.text);
        if (!value || *value < 0) throw LineError("expected a whole number of frames, not '" + shown(t) + "'");
        return *value;
    }
    int pixelCoordinate(std::size_t index) const {
        const Token& t = word(index, "a pixel coordinate");
        const auto value = t.quoted ? std::nullopt : number<int>(t.text);
        if (!value || *value < 0)
            throw LineError("expected a pixel coordinate (a whole number, 0 or more), not '" + shown(t) + "'");
        return *value;
    }
    int channel(std::size_t index, std::string_view what) const {
        const Token& t = word(index, what);
        const auto value = t.quoted ? std::nullopt : number<int>(t.text);
        if (!value || *value < 0 || *value > 255)
            throw LineError("expected " + std::string(what) + " from 0 to 255, not '" + shown(t) + "'");
        return *value;
    }
    // Unlike pixelCoordinate, this accepts fractions and negative values.
    float coordinate(std::size_t index) const {
        const Token& t = word(index, "a screen coordinate");
        const auto value = t.quoted ? std::nullopt : number<float>(t.text);
        if (!value) throw LineError("expected a screen coordinate in pixels, not '" + shown(t) + "'");
        return *value;
    }
    // Everything from token `index` to the end: one quoted string as its text, else the raw words.
    std::string rest(std::size_t index, std::string_view what) const {
        if (index >= line.tokens.size()) throw LineError("missing " + std::string(what));
        // A lone quoted string gives its unescaped text, which may be empty. When more words
        // follow, the raw text is taken, so its quotes and escapes stay.
        if (index + 1 == line.tokens.size() && line.tokens[index].quoted && !line.tokens[index].at)
            return line.tokens[index].text;
        // Spans count from the raw line, but `source` starts at the first word. In "  expect log a
        // b" the a begins at 13 and the b ends at 17, so this takes 4 characters from 13 - 2 = 11:
        // "a  b", with the inner spaces kept.
        return line.source.substr(line.tokens[index].begin - sourceOffset(),
                                  line.tokens.back().end - line.tokens[index].begin);
    }

    const Line& line;

private:
    // `source` was trimmed on the left; token spans count from the start of the raw line.
    std::size_t sourceOffset() const { return line.tokens.empty() ? 0 : line.tokens.front().begin; }
};

Subject subjectOf(const Token& t) {
    static const std::pair<std::string_view, Subject> names[] = {
        {"pref", Subject::Pref},           {"text", Subject::Text},       {"active", Subject::Active},
        {"scene", Subject::Scene},         {"tree", Subject::Tree},       {"audio", Subject::Audio},
        {"transform", Subject::Transform}, {"image", Subject::Image},     {"targets", Subject::Targets},
        {"rect", Subject::Rect},           {"gui", Subject::Gui},         {"animator", Subject::Animator},
        {"pixel", Subject::Pixel},         {"gallery", Subject::Gallery},
    };
    // A quoted or @ word is never a subject, even when its text matches a name.
    if (!t.quoted && !t.at)
        for (const auto& [name, subject] : names)
            if (t.text == name) return subject;
    throw LineError(
        "unknown subject '" + shown(t) +
        "' (pref, text, active, scene, tree, audio, transform, image, rect, targets, gui, animator, pixel or gallery)");
}

// print SUBJECT [ARG]: the query and how many words it used.
std::pair<Query, std::size_t> readQuery(const LineParser& p, bool withValue) {
    // The count returned with the query includes the command word. For `expect` it is the index
    // where the value starts; for `print` it is the limit given to noMoreAfter.
    Query q;
    q.subject = subjectOf(p.word(1, "a subject"));
    switch (q.subject) {
        case Subject::Scene:
        case Subject::Targets:
        case Subject::Gui:
        case Subject::Gallery: return {q, 2};
        case Subject::Pref: {
            const Token& key = p.word(2, "a pref key");
            if (key.at || key.text.empty()) throw LineError("expected a pref key, not '" + shown(key) + "'");
            q.argument = key.text;
            return {q, 3};
        }
        case Subject::Tree: {
            // print tree [PATH]; expect tree [PATH] VALUE (one word: the value of the whole tree).
            const std::size_t words = p.line.tokens.size();
            // The number of words decides, since a path and a value can look alike. "expect tree
            // X" has 3 words, so X is the value of the whole tree; "expect tree X Y" has 4, so X
            // is the path. A whole-tree value of several words therefore has to be quoted.
            if ((!withValue && words >= 3) || (withValue && words >= 4)) {
                q.argument = p.path(2);
                return {q, 3};
            }
            return {q, 2};
        }
        case Subject::Pixel: {
            const int x = p.pixelCoordinate(2), y = p.pixelCoordinate(3);
            // Rebuilt from the numbers, so 007 and 7 give the same argument. Only `print` gets
            // here, because parseBody handles `expect pixel` itself.
            q.argument = std::to_string(x) + " " + std::to_string(y);
            return {q, 4};
        }
        default: q.argument = p.path(2); return {q, 3};
    }
}

// Tries the command names in turn; a branch that matches returns or throws, so the end is reached
// only by an unknown name. A branch must either limit its words with noMoreAfter or take all that
// is left with rest(), or extra words would be ignored silently.
Body parseBody(const LineParser& p) {
    const Token& head = p.word(0, "a command");
    const std::string& name = head.text;
    if (head.quoted || head.at) throw LineError("expected a command, not '" + shown(head) + "'");

    if (name == "wait") {
        p.noMoreAfter(2);
        return Wait{p.seconds(1)};
    }
    if (name == "pixels") {
        const Token& t = p.word(1, "a screen size (WxH)");
        // Splits at the first x: 640x360 gives 640 and 360, while 640x360x2 is refused because its
        // second part, 360x2, is not a number.
        const std::size_t x = t.quoted ? std::string::npos : t.text.find('x');
        const auto width = x == std::string::npos ? std::nullopt : number<int>(t.text.substr(0, x));
        const auto height = x == std::string::npos ? std::nullopt : number<int>(t.text.substr(x + 1));
        if (!width || !height || *width <= 0 || *height <= 0)
            throw LineError("expected a screen size such as 640x360, not '" + shown(t) + "'");
        p.noMoreAfter(2);
        return PixelFrame{*width, *height};
    }
    if (name == "frames") {
        p.noMoreAfter(2);
        return Frames{p.count(1)};
    }
    if (name == "tap") {
        p.noMoreAfter(2);
        return Tap{p.path(1)};
    }
    if (name == "call") {
        Call call;
        std::size_t i = 1;
        const Token& first = p.word(1, "Class.action");
        if (first.at) {
            if (!validObjectPath(first.text)) throw LineError("bad object path '" + first.text + "'");
            call.path = first.text;
            i = 2;
        }
        const Token& target = p.word(i, "Class.action");
        // Exactly one dot with text on both sides: Foo.bar passes, while .bar, Foo. and a.b.c do
        // not.
        const std::size_t dot = target.text.find('.');
        if (target.quoted || target.at || dot == std::string::npos || dot == 0 || dot + 1 == target.text.size() ||
            target.text.find('.', dot + 1) != std::string::npos)
            throw LineError("expected Class.action, not '" + shown(target) + "'");
        call.className = target.text.substr(0, dot);
        call.action = target.text.substr(dot + 1);
        if (p.has(i + 1)) {
            const Token& arg = p.line.tokens[i + 1];
            // The @ test comes first because @"a b" is also quoted. int is tried before float, so
            // 3 is an int and 3.0 a float, and 3000000000, too large for a 32-bit int, becomes a
            // float too. A number in quotes stays a string.
            if (arg.at) {
                if (!validObjectPath(arg.text)) throw LineError("bad object path '" + arg.text + "'");
                call.argument = ObjectPath{arg.text};
            } else if (arg.quoted) {
                call.argument = arg.text;
            } else if (auto n = number<int>(arg.text)) {
                call.argument = *n;
            } else if (auto f = number<float>(arg.text)) {
                call.argument = *f;
            } else {
                throw LineError("cannot read the argument '" + arg.text + "' (an int, a float, a \"string\" or @PATH)");
            }
            p.noMoreAfter(i + 2);
        }
        return call;
    }
    if (name == "card") {
        const std::string state = p.plain(1, "found or lost");
        if (state != "found" && state != "lost")
            throw LineError("expected 'card found NAME' or 'card lost NAME', not '" + state + "'");
        const std::string target = p.plain(2, "an image target name");
        if (target.empty()) throw LineError("missing an image target name");
        p.noMoreAfter(3);
        return Card{target, state == "found"};
    }
    if (name == "camera") {
        const std::string what = p.plain(1, "play or stop");
        if (what == "stop") {
            p.noMoreAfter(2);
            return CameraCommand{false, {}};
        }
        if (what == "loop") {
            p.noMoreAfter(2);
            // `play` is false as for stop, so only the loop flag tells the two apart.
            return CameraCommand{false, {}, true};
        }
        if (what != "play")
            throw LineError("expected 'camera play FILE', 'camera stop' or 'camera loop', not '" + what + "'");
        const Token& file = p.word(2, "a video file");
        if (file.at || file.text.empty()) throw LineError("expected a video file, not '" + shown(file) + "'");
        p.noMoreAfter(3);
        return CameraCommand{true, file.text};
    }
    if (name == "permission") {
        const std::string answer = p.plain(1, "allow, deny or forever");
        p.noMoreAfter(2);
        if (answer == "allow") return Permission{PermissionChoice::Allow};
        if (answer == "deny") return Permission{PermissionChoice::Deny};
        if (answer == "forever") return Permission{PermissionChoice::Forever};
        throw LineError("expected allow, deny or forever, not '" + answer + "'");
    }
    if (name == "key") {
        const std::string dir = p.plain(1, "down or up");
        if (dir != "down" && dir != "up") throw LineError("expected 'key down KEY' or 'key up KEY', not '" + dir + "'");
        const std::string keyName = p.plain(2, "a key name");
        const engine::KeyCode key = engine::keyFromName(keyName);
        // None is the answer for a name that is not known, so it never gets into a Key command
        // made here.
        if (key == engine::KeyCode::None) throw LineError("unknown key '" + keyName + "'");
        p.noMoreAfter(3);
        return Key{key, dir == "down"};
    }
    if (name == "touch") {
        const std::string step = p.plain(1, "begin, move or end");
        Touch touch;
        if (step == "begin")
            touch.step = TouchStep::Begin;
        else if (step == "move")
            touch.step = TouchStep::Move;
        else if (step == "end")
            touch.step = TouchStep::End;
        else
            throw LineError("expected touch begin, move or end, not '" + step + "'");
        // Only the id is checked, not the order of steps: a move without an earlier begin still
        // parses.
        const Token& finger = p.word(2, "a finger id");
        const auto id = finger.quoted ? std::nullopt : number<int>(finger.text);
        if (!id || (*id != 0 && *id != 1)) throw LineError("expected finger 0 or 1, not '" + shown(finger) + "'");
        touch.finger = *id;
        touch.x = p.coordinate(3);
        touch.y = p.coordinate(4);
        p.noMoreAfter(5);
        return touch;
    }
    if (name == "drag") {
        // A braced list is evaluated from left to right, so the first bad value on the line is the
        // one reported.
        Drag drag{p.coordinate(1), p.coordinate(2), p.coordinate(3), p.coordinate(4), p.seconds(5)};
        p.noMoreAfter(6);
        return drag;
    }
    if (name == "print") {
        auto [query, used] = readQuery(p, false);
        p.noMoreAfter(used);
        return Print{query};
    }
    if (name == "expect") {
        const Token& subject = p.word(1, "a subject");
        // log and opened are not in subjectOf's table, and pixel has a form of its own here, so
        // these three are taken out before readQuery is called.
        if (!subject.quoted && !subject.at && subject.text == "log") {
            const std::string text = p.rest(2, "the expected log line");
            return ExpectLog{text};
        }
        if (!subject.quoted && !subject.at && subject.text == "opened")
            return ExpectOpened{p.rest(2, "the expected address")};
        if (!subject.quoted && !subject.at && subject.text == "pixel") {
            // "expect pixel 10 20 255 128 0 2" checks the pixel at 10, 20 for red 255, green 128
            // and blue 0, each allowed to be off by 2. Without the last word the tolerance is 0,
            // an exact match.
            ExpectPixel e{p.pixelCoordinate(2),  p.pixelCoordinate(3), p.channel(4, "red"),
                          p.channel(5, "green"), p.channel(6, "blue"), p.has(7) ? p.channel(7, "a tolerance") : 0};
            p.noMoreAfter(8);
            return e;
        }
        auto [query, used] = readQuery(p, true);
        return Expect{query, p.rest(used, "the expected value")};
    }
    if (name == "snapshot") {
        const std::string file = p.plain(1, "a file name");
        p.noMoreAfter(2);
        const std::filesystem::path path(file);
        // Subfolders are allowed, but no ".." part anywhere. The extension must match exactly, so
        // .PNG is refused, and so is a file called just .png, which has no extension under the
        // std::filesystem rules.
        if (file.empty() || path.is_absolute() || path.extension() != ".png" ||
            std::any_of(path.begin(), path.end(), [](const std::filesystem::path& part) { return part == ".."; }))
            throw LineError("snapshot takes a .png file inside the data folder, not '" + file + "'");
        return Snapshot{file};
    }
    throw LineError("unknown command '" + name + "'");
}

}  // namespace

bool validObjectPath(std::string_view path) {
    // The double slash is tested first because such a path also starts with a single one; removing
    // just one would leave an empty first name.
    if (path.starts_with("//"))
        path.remove_prefix(2);
    else if (path.starts_with("/"))
        path.remove_prefix(1);
    if (path.empty()) return false;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        // Catches an empty name, as in a//b or after a third leading slash. For "a/" the search
        // restarts at 2, the end of the text, so end equals start.
        if (end == start) return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

Scenario Scenario::parse(std::string_view text) {
    Scenario result;
    int number = 0;
    std::size_t pos = 0;
    // With <= an empty text, or the empty rest after a final newline, passes once as a blank line
    // and adds nothing.
    while (pos <= text.size()) {
        const std::size_t newline = text.find('\n', pos);
        const std::size_t end = newline == std::string_view::npos ? text.size() : newline;
        const std::string_view raw = text.substr(pos, end - pos);
        // Blank and bad lines count too, so the numbers match the lines of the text.
        ++number;
        try {
            const Line line = tokenize(raw);
            // The command owns copies of its strings, so neither `line` nor the caller's text has
            // to outlive this step.
            if (!line.tokens.empty()) result.list.push_back({number, line.source, parseBody(LineParser(line))});
        } catch (const LineError& error) {
            // Reading a line stops at its first problem, so a line adds at most one. Exceptions of
            // other types pass on to the caller.
            result.problems.push_back({number, error.what()});
        }
        if (newline == std::string_view::npos) break;
        pos = newline + 1;
    }
    return result;
}

}  // namespace faunix
