/*
 * Keeps the GUI of one frame as a list of draw records and answers button clicks as the buttons
 * are declared. Label, texture and button calls go through record(), which calls refresh() so that
 * the first use in a new frame restarts the list and samples the mouse. Records are overwritten in
 * place from frame to frame, and draws() trims what the current frame did not fill. A separate
 * function strips rich text tags from a string.
 */
#include "platform/Gui.h"

#include <charconv>

namespace engine {

RichText stripRichText(std::string_view text) {
    RichText out;
    std::size_t i = 0;
    while (i < text.size()) {
        // Only a complete, valid tag is dropped. Otherwise this character is copied as text and
        // scanning goes on at the very next one, so a stray '<' in front of a real tag does not
        // hide that tag.
        if (text[i] == '<') {
            const std::size_t end = text.find('>', i);
            if (end != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, end - i - 1);
                const bool closing = !tag.empty() && tag.front() == '/';
                if (closing) tag.remove_prefix(1);
                const std::size_t eq = tag.find('=');
                const std::string_view name = tag.substr(0, eq);
                const bool valued = eq != std::string_view::npos && !closing;
                bool markup = false;
                if (name == "b" || name == "i") markup = eq == std::string_view::npos;
                else if (name == "color") markup = closing ? eq == std::string_view::npos : valued && eq + 1 < tag.size();
                else if (name == "size") {
                    if (closing) markup = eq == std::string_view::npos;
                    else if (valued) {
                        double value = 0;
                        const std::string_view number = tag.substr(eq + 1);
                        const auto parsed = std::from_chars(number.data(), number.data() + number.size(), value);
                        // The number must fill the whole value: 12px fails because parsing stops
                        // at the p, and the tag then stays in the text.
                        markup = parsed.ec == std::errc() && parsed.ptr == number.data() + number.size() && value > 0 && value < 1000;
                        // The first size that rounds to non-zero is kept; 20.6 becomes 21.
                        if (markup && out.size == 0) out.size = static_cast<int>(value + 0.5);
                    }
                }
                if (markup) {
                    i = end + 1;
                    continue;
                }
            }
        }
        out.text += text[i++];
    }
    return out;
}

Vector2 Gui::toGui(Vector2 screen) const {
    // Flips y from bottom-up to top-down: on a screen 600 high, 500 becomes 100.
    return {screen.x, static_cast<float>(engine.application().screenHeight) - screen.y};
}

// Takes this frame's pointer state once per frame, whether the first call of the frame is the
// frame hook or an onGUI call (a Gui made during a frame catches up at once).
void Gui::refresh() const {
    if (frame == engine.frameCount()) return;
    frame = engine.frameCount();
    count = 0;
    released = false;
    const Input& input = engine.input();
    const Vector2 at = toGui(input.mousePosition());
    // Down is handled before up, so a press and release within one frame still count as a click.
    // The pressed flag outlives the frame; released lasts for one frame at most and needs an
    // earlier press.
    if (input.getMouseButtonDown(0)) {
        pressed = true;
        pressPosition = at;
    }
    if (input.getMouseButtonUp(0)) {
        released = pressed;
        releasePosition = at;
        pressed = false;
    }
}

// The reference holds only until the next record(), which may grow the vector. Text and style
// still carry the slot's old content, so each caller must set or clear both.
GuiDraw& Gui::record(GuiDraw::Kind kind, Rect rect) {
    refresh();
    GuiDraw& draw = count < recorded.size() ? recorded[count] : recorded.emplace_back();
    ++count;
    draw.kind = kind;
    draw.rect = rect;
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
    if (!released || !rect.contains(pressPosition) || !rect.contains(releasePosition)) return false;
    // Uses up the release, so of two overlapping buttons the first one asked gets the click.
    released = false;
    clickFrame = engine.frameCount();
    return true;
}

const std::vector<GuiDraw>& Gui::draws() const {
    refresh();
    // Drops leftovers of a fuller frame: with 5 records kept and 3 made now, the last 2 go.
    recorded.resize(count);
    return recorded;
}

}  // namespace engine
