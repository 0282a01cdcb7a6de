#pragma once
// Gui: the immediate-mode calls made from onGUI (engine.service<Gui>()). Rectangles are in screen
// pixels with the origin at the top left and y growing downwards, as immediate-mode interfaces
// have it. Nothing is drawn (headless); the calls of the current frame are recorded for tests.
//
// label(rect, text, style) draws text in a style (font, size, colour, alignment, rich text); without
// a style the label uses the default look. The style is recorded with the draw.
//
// button(rect) is an invisible button: true in the frame the pointer (finger 0 or the mouse's left
// button) is released inside the rectangle after being pressed inside it. One release clicks one
// button: the first button() call of the frame that takes it.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Texture.h"
#include "platform/ui/Text.h"

namespace engine {

// The look of an immediate-mode label.
struct GuiStyle {
    std::string font;  // a font name; empty: the default font
    int fontSize = 0;  // pixels; 0: the default size (a <size=N> tag in rich text overrides it)
    Color color = Color::white();
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;  // <size>, <color>, <b> and <i> tags are markup, not text
    friend bool operator==(const GuiStyle&, const GuiStyle&) = default;
};

struct GuiDraw {
    enum class Kind { Texture, Label, Button };
    Kind kind = Kind::Label;
    Rect rect;
    std::shared_ptr<Texture> texture;
    std::string text;
    int depth = 0;
    std::optional<GuiStyle> style;  // a label's style, when it was given one
};

// A rich-text label as drawn: its text with the <size=N>, <color=...>, <b> and <i> tags (and their
// closing tags) taken out; the first size tag's size, rounded (0: none) and the first colour tag's
// colour ("#RRGGBB", "#RRGGBBAA" or a plain name) apply to the whole label. Anything else that looks
// like a tag, or a tag with a value it cannot read, stays as text.
struct RichText {
    std::string text;
    int size = 0;
    bool hasColor = false;
    Color color;
};
RichText stripRichText(std::string_view text);
// The same into `out`, reusing its storage (the drawing does this every frame).
void stripRichText(std::string_view text, RichText& out);

class Gui : public EngineSystem {
public:
    explicit Gui(Engine& owner) : engine(owner) {}

    // Recorded with each call; lower depths are meant to be in front.
    int depth = 0;

    void drawTexture(Rect rect, std::shared_ptr<Texture> texture);
    void label(Rect rect, std::string_view text);
    void label(Rect rect, std::string_view text, const GuiStyle& style);
    bool button(Rect rect);

    // This frame's calls, in order.
    const std::vector<GuiDraw>& draws() const;
    // The last frame in which a button() took a release (-1 before any).
    std::int64_t lastClickFrame() const { return clickFrame; }
    // A screen point (origin bottom left) in the Gui's coordinates (origin top left).
    Vector2 toGui(Vector2 screen) const;

    void beginFrame() override { refresh(); }

private:
    void refresh() const;
    // The next record of this frame. Records are kept from frame to frame and overwritten, so a
    // frame that draws what the last one drew allocates nothing.
    GuiDraw& record(GuiDraw::Kind kind, Rect rect);

    Engine& engine;
    mutable std::int64_t frame = -1;
    mutable std::vector<GuiDraw> recorded;  // the first `count` are this frame's
    mutable std::size_t count = 0;
    mutable bool pressed = false;   // the pointer is held since a press we saw
    mutable Vector2 pressPosition;  // Gui coordinates
    mutable bool released = false;  // released this frame (and not yet taken by a button)
    mutable Vector2 releasePosition;
    std::int64_t clickFrame = -1;
};

}  // namespace engine
