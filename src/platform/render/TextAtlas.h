#pragma once
// TextAtlas: lays out interface text and keeps the glyphs it needs in one alpha texture.
//
// A label's text is broken into lines, measured and fitted to its box by the engine's TextLayout
// (shrunk down to the legible minimum, wrapped, cut with an ellipsis as a last resort) and drawn
// left to right: right-to-left strings reach labels in display order already. Combining marks
// (Thai vowels and tones) sit where the font's mark positioning puts them. Glyphs are rendered at
// the chosen pixel size and packed into the atlas on first use; when the atlas is full it is
// cleared and refilled.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"

namespace engine {

// A glyph's rectangle in pixels (relative to the box's bottom-left corner) and in the atlas.
struct GlyphQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

class TextAtlas {
public:
    explicit TextAtlas(TextLayout& layout, int size = 2048);
    ~TextAtlas();
    TextAtlas(const TextAtlas&) = delete;
    TextAtlas& operator=(const TextAtlas&) = delete;

    // Appends the quads of the text fitted to the box, aligned by `anchor`. False when no font
    // could be loaded (nothing is appended).
    bool layout(std::string_view text, std::string_view font, const TextBox& box, TextAnchor anchor,
                std::vector<GlyphQuad>& out);
    // The lines of the last layout.
    const TextBlock& lastBlock() const;

    int size() const { return atlasSize; }
    // size() x size() coverage bytes, bottom row first.
    const std::vector<std::uint8_t>& pixels() const { return coverage; }
    // A texture coordinate (the same for u and v) whose coverage is full: untextured quads
    // sample it, so that they can be drawn in one go with the text around them.
    float solidPoint() const { return 2.f / static_cast<float>(atlasSize); }
    // Goes up whenever pixels() changed.
    std::uint64_t revision() const { return changes; }
    // Goes up when the atlas was cleared: quads laid out before then are stale.
    std::uint64_t generation() const { return clears; }

private:
    void fillSolid();

    struct Impl;
    std::unique_ptr<Impl> impl;
    int atlasSize;
    std::vector<std::uint8_t> coverage;
    std::uint64_t changes = 1;
    std::uint64_t clears = 0;
};

}  // namespace engine
