/*
 * Turns text into textured quads backed by one square, single-channel bitmap that fills with
 * glyphs as they are first needed. A layout call fits the text, aligns its lines in the box, then
 * looks up each glyph by face and index, copying its bitmap onto a shelf if it is new. When no
 * shelf has room the whole bitmap is wiped, so quads made before a wipe no longer match its
 * contents. Counters record the glyphs added and the wipes, and the wipe count also tells the
 * layout call to place its quads again.
 */
#include "platform/render/TextAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace engine {

struct TextAtlas::Impl {
    // Texture coordinates run from 0 to 1 with v0 at the glyph's bottom edge; left and top offset
    // the bitmap from the pen position. A width of 0 marks a glyph with nothing to draw.
    struct Slot {
        float u0, v0, u1, v1;
        int width, height, left, top;
    };

    // Held by reference, so the layout must outlive the atlas.
    TextLayout& layout;
    std::unordered_map<std::uint64_t, Slot> glyphs;
    // Reused by each layout() call, so what lastBlock() returns changes with the next one.
    TextBlock block;
    // The bottom rows hold the solid block (solidPoint); glyph shelves start above them.
    static constexpr int solidSize = 4, firstShelf = solidSize + 1;
    // The next free column, the bottom row of the current shelf and the tallest glyph on it so
    // far.
    int shelfX = 1, shelfY = firstShelf, shelfHeight = 0;

    explicit Impl(TextLayout& shaping) : layout(shaping) {}
};

TextAtlas::TextAtlas(TextLayout& layout, int size)
    : impl(std::make_unique<Impl>(layout)),
      atlasSize(size),
      coverage(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0) {
    fillSolid();
}

// Needs an atlas at least solidSize wide and high, and must run again after every wipe, which
// zeroes these texels too.
void TextAtlas::fillSolid() {
    for (int y = 0; y < Impl::solidSize; ++y)
        std::fill_n(&coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(atlasSize)], Impl::solidSize,
                    std::uint8_t{255});
}

TextAtlas::~TextAtlas() = default;

const TextBlock& TextAtlas::lastBlock() const { return impl->block; }

// Appends to `out` and leaves earlier quads alone; returns false with `out` untouched when the fit
// yields no face.
bool TextAtlas::layout(std::string_view text, std::string_view font, const TextBox& box, TextAnchor anchor,
                       std::vector<GlyphQuad>& out) {
    Impl& d = *impl;
    d.layout.fit(text, font, box, d.block);
    const TextBlock& block = d.block;
    if (block.face < 0) return false;

    // A glyph's place in the atlas, rendered on first use; nullptr for an empty glyph.
    auto slotOf = [&](std::uint32_t glyph) -> const Impl::Slot* {
        // The face fills the upper 32 bits, so equal glyph indices of different faces stay apart:
        // face 2, glyph 5 gives 8589934597.
        const std::uint64_t key = static_cast<std::uint64_t>(block.face) << 32 | glyph;
        if (auto it = d.glyphs.find(key); it != d.glyphs.end()) return it->second.width ? &it->second : nullptr;
        Impl::Slot slot{};
        const GlyphBitmap bitmap = d.layout.render(block.face, glyph);
        const int w = bitmap.width, h = bitmap.height;
        // A glyph that passes is sure to fit an empty atlas, margins included. One that fails is
        // still recorded, with width 0, so it is skipped without being rendered again.
        if (bitmap.pixels && w > 0 && h > 0 && w + 2 < atlasSize && h + Impl::firstShelf + 1 < atlasSize) {
            // With a 256 atlas, shelfX 240 and a glyph 20 wide, 261 exceeds 256: a shelf at row 5
            // with height 18 is closed and the next starts at row 24.
            if (d.shelfX + w + 1 > atlasSize) {
                d.shelfX = 1;
                d.shelfY += d.shelfHeight + 1;
                d.shelfHeight = 0;
            }
            if (d.shelfY + h + 1 > atlasSize) {  // full: start again
                d.glyphs.clear();
                std::fill(coverage.begin(), coverage.end(), 0);
                fillSolid();
                d.shelfX = 1;
                d.shelfY = Impl::firstShelf;
                d.shelfHeight = 0;
                ++clears;
            }
            for (int row = 0; row < h; ++row) {
                // Flips the glyph, as atlas rows run upwards: with shelfY 5 and h 10, bitmap row 0
                // lands in row 14 and row 9 in row 5. The source steps by its pitch, which may
                // differ from the width.
                const unsigned char* from = bitmap.pixels + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
                std::uint8_t* to =
                    &coverage[static_cast<std::size_t>(d.shelfY + h - 1 - row) * static_cast<std::size_t>(atlasSize) +
                              static_cast<std::size_t>(d.shelfX)];
                std::memcpy(to, from, static_cast<std::size_t>(w));
            }
            const float s = static_cast<float>(atlasSize);
            const float x0 = static_cast<float>(d.shelfX), x1 = static_cast<float>(d.shelfX + w);
            const float y0 = static_cast<float>(d.shelfY), y1 = static_cast<float>(d.shelfY + h);
            slot = {x0 / s, y0 / s, x1 / s, y1 / s, w, h, bitmap.left, bitmap.top};
            d.shelfX += w + 1;
            d.shelfHeight = std::max(d.shelfHeight, h);
            ++changes;
        }
        // Stored after any wipe above, so the new entry is not cleared with the old ones.
        auto placed = d.glyphs.emplace(key, slot).first;
        return placed->second.width ? &placed->second : nullptr;
    };

    // Align: lines across the box by the anchor's x fraction, the block by its y fraction.
    const Vector2 f = anchorFractions(anchor);
    // Height runs upwards from the box's bottom: a box of 100, a block of 40 and a fraction of 0.5
    // put the top at 70. An ascender of 12.4 then gives a baseline of 57.6, rounded to 58.
    const float top = box.height - (box.height - block.height()) * f.y;
    const float firstBaseline = std::round(top - block.ascender);
    const std::size_t firstQuad = out.size();
    // A clear of the full atlas while placing makes the glyphs met so far stale: start again once
    // (a text too big for an empty atlas keeps what fits).
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::uint64_t generationBefore = clears;
        // Drops only the quads of this call's previous attempt.
        out.resize(firstQuad);
        for (std::size_t l = 0; l < block.lines.size(); ++l) {
            const LaidLine& line = block.lines[l];
            const float dx = std::round((box.width - line.width) * f.x);
            const float baseline = firstBaseline - static_cast<float>(l) * block.lineHeight;
            for (std::size_t i = line.firstGlyph; i < line.firstGlyph + line.glyphCount; ++i) {
                const LaidGlyph& g = block.glyphs[i];
                const Impl::Slot* slot = slotOf(g.glyph);
                if (!slot) continue;
                const float x0 = dx + g.x + static_cast<float>(slot->left);
                const float y1 = baseline + g.y + static_cast<float>(slot->top);
                out.push_back({x0, y1 - static_cast<float>(slot->height), x0 + static_cast<float>(slot->width), y1,
                               slot->u0, slot->v0, slot->u1, slot->v1});
            }
        }
        // No wipe during this pass means every quad's coordinates still point at its own glyph.
        if (clears == generationBefore) break;
    }
    return true;
}

}  // namespace engine
