/*
 * Records a frame's immediate-mode calls and decides which button takes a pointer release. Each
 * drawing call goes through record(), which first calls refresh() so that the first use in a new
 * frame drops the old records and reads the pointer. A press is remembered across frames, while a
 * release lasts only for its own frame or until a button takes it. The rich-text functions stand
 * apart from this state and turn marked-up text into plain text with one size and colour.
 */
#include "platform/ui/Gui.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <utility>

namespace engine {

namespace {

// "#RRGGBB", "#RRGGBBAA" or a plain colour name.
bool parseColor(std::string_view text, Color& out) {
    // Packed as RRGGBBAA, the same layout the hex branch builds. Names match exactly, so capitals
    // are not recognised.
    static constexpr std::pair<std::string_view, std::uint32_t> names[] = {
        {"black", 0x000000ff},  {"white", 0xffffffff}, {"red", 0xff0000ff},
        {"green", 0x008000ff},  {"blue", 0x0000ffff},  {"yellow", 0xffff00ff},
        {"orange", 0xffa500ff}, {"grey", 0x808080ff},  {"gray", 0x808080ff},
    };
    std::uint32_t rgba = 0;
    if (!text.empty() && text[0] == '#' && (text.size() == 7 || text.size() == 9)) {
        for (char c : text.substr(1)) {
            const int digit = c >= '0' && c <= '9' ? c - '0'
                : c >= 'a' && c <= 'f'             ? c - 'a' + 10
                : c >= 'A' && c <= 'F'             ? c - 'A' + 10
                                                   : -1;
            if (digit < 0) return false;
            rgba = rgba << 4 | static_cast<std::uint32_t>(digit);
        }
        // Six digits carry no alpha, so an opaque one is appended: "#ff8000" becomes 0xff8000ff.
        if (text.size() == 7) rgba = rgba << 8 | 0xff;
    } else {
        const auto* known =
            std::find_if(std::begin(names), std::end(names), [&](const auto& n) { return n.first == text; });
        if (known == std::end(names)) return false;
        rgba = known->second;
    }
    out = {static_cast<float>(rgba >> 24) / 255.f, static_cast<float>((rgba >> 16) & 255) / 255.f,
           static_cast<float>((rgba >> 8) & 255) / 255.f, static_cast<float>(rgba & 255) / 255.f};
    return true;
}

}  // namespace

// Scans once from left to right, dropping each recognised tag and copying everything else. Tags
// are not paired up, so a lone closing tag is removed as well.
void stripRichText(std::string_view text, RichText& out) {
    out.text.clear();
    out.size = 0;
    out.hasColor = false;
    out.color = Color();
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const std::size_t end = text.find('>', i);
            if (end != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, end - i - 1);
                const bool closing = !tag.empty() && tag.front() == '/';
                if (closing) tag.remove_prefix(1);
                const std::size_t eq = tag.find('=');
                const std::string_view name = tag.substr(0, eq);
                // A closing tag never counts as valued, and one that contains '=' fails the checks
                // below and stays as text.
                const bool valued = eq != std::string_view::npos && !closing;
                const std::string_view value = valued ? tag.substr(eq + 1) : std::string_view();
                bool markup = false;
                if (name == "b" || name == "i") {
                    markup = eq == std::string_view::npos;
                } else if (name == "color") {
                    if (closing)
                        markup = eq == std::string_view::npos;
                    else if (valued) {
                        Color c;
                        markup = parseColor(value, c);
                        // Later valid colour tags are still removed from the text, but only the
                        // first sets the colour.
                        if (markup && !out.hasColor) out.hasColor = true, out.color = c;
                    }
                } else if (name == "size") {
                    if (closing)
                        markup = eq == std::string_view::npos;
                    else if (valued) {
                        double size = 0;
                        const auto parsed = std::from_chars(value.data(), value.data() + value.size(), size);
                        // The whole value must be a number between 0 and 1000, both excluded:
                        // "12.5" is taken and rounds to 13, "12px" leaves the tag in the text.
                        markup = parsed.ec == std::errc() && parsed.ptr == value.data() + value.size() && size > 0 &&
                            size < 1000;
                        if (markup && out.size == 0) out.size = static_cast<int>(std::lround(size));
                    }
                }
                if (markup) {
                    i = end + 1;
                    continue;
                }
            }
        }
        // Only the '<' itself is copied when a tag is refused, so a real tag inside the refused
        // stretch is still found: "a<<b>c" becomes "a<c".
        out.text += text[i++];
    }
}

RichText stripRichText(std::string_view text) {
    RichText out;
    stripRichText(text, out);
    return out;
}

Vector2 Gui::toGui(Vector2 screen) const {
    return {screen.x, static_cast<float>(engine.application().screenHeight) - screen.y};
}

// Takes this frame's pointer state once per frame, whether the first call of the frame is the
// frame hook or an onGUI call (a Gui made during a frame catches up at once).
void Gui::refresh() const {
    if (frame == engine.frameCount()) return;
    frame = engine.frameCount();
    // Only the count is reset; the old records stay so that record() can reuse their storage.
    count = 0;
    released = false;
    const Input& input = engine.input();
    const Vector2 at = toGui(input.mousePosition());
    // The press is handled before the release, so a tap that starts and ends within one frame
    // still counts as a click.
    if (input.getMouseButtonDown(0)) {
        pressed = true;
        pressPosition = at;
    }
    if (input.getMouseButtonUp(0)) {
        // A release without a press seen earlier clicks nothing.
        released = pressed;
        releasePosition = at;
        pressed = false;
    }
}

GuiDraw& Gui::record(GuiDraw::Kind kind, Rect rect) {
    refresh();
    // The reference is good only until the next call, since adding a record may move the others.
    GuiDraw& draw = count < recorded.size() ? recorded[count] : recorded.emplace_back();
    ++count;
    draw.kind = kind;
    draw.rect = rect;
    // Lets go of the texture held from an earlier frame. Text and style are left as they were, so
    // each caller must set or clear both.
    draw.texture.reset();
    draw.depth = depth;
    return draw;
}

void Gui::drawTexture(Rect rect, std::shared_ptr<Texture> texture) {
    GuiDraw& draw = record(GuiDraw::Kind::Texture, rect);
    draw.texture = std::move(texture);
    draw.text.clear();
    draw.style.reset();
}

void Gui::label(Rect rect, std::string_view text) {
    GuiDraw& draw = record(GuiDraw::Kind::Label, rect);
    draw.text.assign(text);
    draw.style.reset();
}

void Gui::label(Rect rect, std::string_view text, const GuiStyle& style) {
    GuiDraw& draw = record(GuiDraw::Kind::Label, rect);
    draw.text.assign(text);
    draw.style = style;  // into the kept record: reuses its strings
}

bool Gui::button(Rect rect) {
    GuiDraw& draw = record(GuiDraw::Kind::Button, rect);
    draw.text.clear();
    draw.style.reset();
    // Both ends must lie inside: pressing on one button and sliding to another clicks neither,
    // unless their rectangles overlap there.
    if (!released || !rect.contains(pressPosition) || !rect.contains(releasePosition)) return false;
    // Uses up the release, so a later button covering the same spot returns false.
    released = false;
    clickFrame = engine.frameCount();
    return true;
}

const std::vector<GuiDraw>& Gui::draws() const {
    // Without this, asking in a new frame before any drawing call would return the previous
    // frame's records.
    refresh();
    // Cuts off records left over from a longer earlier frame. The count never exceeds the size, so
    // this only shrinks the list, and later calls in the frame carry on after it.
    recorded.resize(count);
    return recorded;
}

}  // namespace engine
