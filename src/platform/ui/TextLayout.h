#pragma once
// TextLayout: the engine's one way of breaking text into lines and measuring it, shared by the
// drawn labels (render/TextAtlas) and the right-to-left wrapper (RtlShaper), so that both agree on
// where a line ends. An engine service: engine.service<TextLayout>().
//
// Measuring: a run of text is shaped with HarfBuzz in the chosen face at the pixel size; its width
// is the sum of the glyph advances. The face is the named font when it has every character of the
// text, else the first fallback that has (DejaVu Sans, a Thai font, a CJK font), else the named one.
//
// Breaking: each paragraph (the text split at line feeds) is broken only where ICU's line break
// iterator allows (the Unicode line-breaking rules; dictionaries for Thai, CJK rules; Korean only
// between words, as it is set), greedily:
// a line takes as many pieces as fit the width, spaces at a line's end not counted. A piece wider
// than the width on its own gets a line of its own (cut by the fitting below).
//
// Right-to-left text reaches labels in display order (RtlShaper), each line already reversed: a
// display-order paragraph holding right-to-left letters is therefore filled from its right end, so
// that its first line (the one read first) is the rightmost part of the string and lines stay in
// reading order. Logical-order text (what RtlShaper breaks before it reorders) is filled from the
// start.
//
// Fitting a box (fit): the largest size from the requested one down to the minimum at which the
// wrapped lines fit the box (no line wider, no line below its bottom). At the minimum a word wider
// than the box is broken between its characters (never between a letter and its marks). When even
// that does not fit, the text is cut: as many lines as the box holds, and the last one kept ends in
// an ellipsis at its reading end. A requested size below the minimum is kept (it is not raised).
//
// legibleMinimum(screenHeight): the smallest pixel size for body text, 14 px at 720 px of screen
// height and scaled with it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class Fonts;
struct RectFrame;
class Text;

int legibleMinimum(int screenHeight);

// A glyph of a laid-out line: its id in the block's face, its pen position relative to the line's
// start on the baseline (y up), and its advance.
struct LaidGlyph {
    std::uint32_t glyph = 0;
    float x = 0, y = 0, advance = 0;
};

struct LaidLine {
    std::size_t begin = 0, end = 0;  // byte range of the text on this line (without the ellipsis)
    std::size_t firstGlyph = 0, glyphCount = 0;
    float width = 0;  // drawn width, trailing spaces not counted, the ellipsis counted
    bool ellipsis = false;
};

struct TextBlock {
    int face = -1;  // TextLayout's face; -1: no font could be loaded (no lines)
    int pixelSize = 0;
    float ascender = 0, lineHeight = 0;
    bool fits = true;          // every line fits the box at pixelSize without a cut
    bool wordsBroken = false;  // a word too wide for the box was broken between its characters
    std::vector<LaidGlyph> glyphs;
    std::vector<LaidLine> lines;
    float height() const { return static_cast<float>(lines.size()) * lineHeight; }
    float widest() const;
};

// What fitting needs: the box in pixels, the size asked for and the smallest one allowed.
struct TextBox {
    float width = 0, height = 0;
    int pixelSize = 14;
    int minPixelSize = 14;
};

// A rendered glyph of a face, valid until the next call.
struct GlyphBitmap {
    int width = 0, height = 0, pitch = 0, left = 0, top = 0;
    const unsigned char* pixels = nullptr;  // 8-bit coverage, top row first
};

class TextLayout {
public:
    explicit TextLayout(Engine& engine);
    explicit TextLayout(const Fonts& fonts);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // Width in pixels of one line of text (0 when no font can be loaded).
    float measure(std::string_view text, std::string_view font, int pixelSize);

    // Lines of text no wider than `width` at the size (no fitting, no cut). Reuses `out`.
    void wrap(std::string_view text, std::string_view font, int pixelSize, float width, TextBlock& out,
              bool logicalOrder = false);

    // The fitting described above. Reuses `out` (a label laid out again allocates nothing).
    void fit(std::string_view text, std::string_view font, const TextBox& box, TextBlock& out);

    // The box a label is drawn in: its rectangle on the screen and its size there (the label's size
    // times its frame's vertical scale), with the legible minimum of the screen height.
    static TextBox labelBox(const Text& label, const RectFrame& frame, int screenHeight);

    GlyphBitmap render(int face, std::uint32_t glyph);
    // Changes whenever a face is added (its index stays valid for the layout's life).
    std::size_t faceCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
