#include "platform/render/TextAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include "platform/ui/Fonts.h"

namespace engine {

namespace {

constexpr const char* fallbackFonts[] = {"DejaVuSans", "Loma", "NotoSansCJK-Regular"};

// The next code point of UTF-8 text (U+FFFD for a bad byte); advances `i`.
char32_t nextCodePoint(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        const unsigned char c = byte(i + static_cast<std::size_t>(k));
        if ((c >> 6) != 2) {
            ++i;
            return 0xFFFD;
        }
        value = (value << 6) | (c & 0x3F);
    }
    i += static_cast<std::size_t>(length);
    return value;
}

}  // namespace

struct TextAtlas::Impl {
    struct Face {
        std::string name;
        int pixelSize = 0;
        FT_Face face = nullptr;
        hb_font_t* font = nullptr;
        float ascender = 0;
        float lineHeight = 0;
    };
    struct Slot {
        float u0, v0, u1, v1;
        int width, height, left, top;
    };
    struct Pending {
        const Slot* slot;
        float x, y, advance;
        bool space;
    };
    struct Line {
        std::size_t first, last;  // quads of `out`
        float width;
    };

    const Fonts& fonts;
    FT_Library library = nullptr;
    std::vector<std::unique_ptr<Face>> faces;
    std::vector<std::string> missing;  // font names that could not be opened (name + size)
    std::unordered_map<std::uint64_t, Slot> glyphs;
    hb_buffer_t* buffer = nullptr;
    std::vector<Pending> pending;
    std::vector<Line> lines;
    // The bottom rows hold the solid block (solidPoint); glyph shelves start above them.
    static constexpr int solidSize = 4, firstShelf = solidSize + 1;
    int shelfX = 1, shelfY = firstShelf, shelfHeight = 0;

    explicit Impl(const Fonts& fontSet) : fonts(fontSet) {
        FT_Init_FreeType(&library);
        buffer = hb_buffer_create();
    }
    ~Impl() {
        hb_buffer_destroy(buffer);
        for (auto& f : faces) {
            hb_font_destroy(f->font);
            FT_Done_Face(f->face);
        }
        FT_Done_FreeType(library);
    }

    Face* face(std::string_view name, int pixelSize) {
        for (auto& f : faces)
            if (f->name == name && f->pixelSize == pixelSize) return f.get();
        const std::string key = std::string(name) + "@" + std::to_string(pixelSize);
        if (std::find(missing.begin(), missing.end(), key) != missing.end()) return nullptr;
        const std::optional<std::filesystem::path> file = fonts.find(name);
        FT_Face ft = nullptr;
        if (!library || !file || FT_New_Face(library, file->c_str(), 0, &ft) != 0 ||
            FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
            if (ft) FT_Done_Face(ft);
            missing.push_back(key);
            return nullptr;
        }
        auto f = std::make_unique<Face>();
        f->name = std::string(name);
        f->pixelSize = pixelSize;
        f->face = ft;
        f->font = hb_ft_font_create_referenced(ft);
        f->ascender = static_cast<float>(ft->size->metrics.ascender) / 64.f;
        f->lineHeight = static_cast<float>(ft->size->metrics.height) / 64.f;
        faces.push_back(std::move(f));
        return faces.back().get();
    }

    static bool covers(const Face& f, std::string_view text) {
        for (std::size_t i = 0; i < text.size();) {
            const char32_t c = nextCodePoint(text, i);
            if (c < 0x20 || c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F)) continue;
            if (FT_Get_Char_Index(f.face, c) == 0) return false;
        }
        return true;
    }

    Face* choose(std::string_view text, std::string_view name, int pixelSize) {
        Face* own = face(name, pixelSize);
        if (own && covers(*own, text)) return own;
        for (const char* fallback : fallbackFonts) {
            Face* f = face(fallback, pixelSize);
            if (f && covers(*f, text)) return f;
        }
        return own ? own : face(fallbackFonts[0], pixelSize);
    }
};

TextAtlas::TextAtlas(const Fonts& fonts, int size)
    : impl(std::make_unique<Impl>(fonts)),
      atlasSize(size),
      coverage(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0) {
    fillSolid();
}

void TextAtlas::fillSolid() {
    for (int y = 0; y < Impl::solidSize; ++y)
        std::fill_n(&coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(atlasSize)], Impl::solidSize,
                    std::uint8_t{255});
}

TextAtlas::~TextAtlas() = default;

bool TextAtlas::layout(std::string_view text, std::string_view font, int pixelSize, float width, float height,
                       TextAnchor anchor, std::vector<GlyphQuad>& out) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    Impl& d = *impl;
    Impl::Face* face = d.choose(text, font, pixelSize);
    if (!face) return false;

    // A glyph's place in the atlas, rendered on first use; nullptr for an empty glyph.
    const std::uint64_t faceIndex = [&] {
        for (std::size_t i = 0; i < d.faces.size(); ++i)
            if (d.faces[i].get() == face) return static_cast<std::uint64_t>(i);
        return std::uint64_t{0};
    }();
    auto slotOf = [&](std::uint32_t glyph) -> const Impl::Slot* {
        const std::uint64_t key = faceIndex << 32 | glyph;
        if (auto it = d.glyphs.find(key); it != d.glyphs.end()) return it->second.width ? &it->second : nullptr;
        Impl::Slot slot{};
        if (FT_Load_Glyph(face->face, glyph, FT_LOAD_RENDER) == 0) {
            const FT_Bitmap& bitmap = face->face->glyph->bitmap;
            const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
            if (w > 0 && h > 0 && w + 2 < atlasSize && h + Impl::firstShelf + 1 < atlasSize &&
                bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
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
                    const unsigned char* from = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
                    std::uint8_t* to = &coverage[static_cast<std::size_t>(d.shelfY + h - 1 - row) *
                                                     static_cast<std::size_t>(atlasSize) +
                                                 static_cast<std::size_t>(d.shelfX)];
                    std::memcpy(to, from, static_cast<std::size_t>(w));
                }
                const float s = static_cast<float>(atlasSize);
                slot = {static_cast<float>(d.shelfX) / s,
                        static_cast<float>(d.shelfY) / s,
                        static_cast<float>(d.shelfX + w) / s,
                        static_cast<float>(d.shelfY + h) / s,
                        w,
                        h,
                        face->face->glyph->bitmap_left,
                        face->face->glyph->bitmap_top};
                d.shelfX += w + 1;
                d.shelfHeight = std::max(d.shelfHeight, h);
                ++changes;
            }
        }
        auto placed = d.glyphs.emplace(key, slot).first;
        return placed->second.width ? &placed->second : nullptr;
    };

    const std::size_t firstQuad = out.size();
    // A clear of the full atlas while laying out makes the glyphs met so far stale: start again
    // once (a text too big for an empty atlas keeps what fits).
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::uint64_t generationBefore = clears;
        out.resize(firstQuad);
        d.lines.clear();
        bool restart = false;
        std::size_t start = 0;
        while (start <= text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            const std::string_view paragraph = text.substr(start, end - start);

            hb_buffer_clear_contents(d.buffer);
            hb_buffer_add_utf8(d.buffer, paragraph.data(), static_cast<int>(paragraph.size()), 0,
                               static_cast<int>(paragraph.size()));
            hb_buffer_guess_segment_properties(d.buffer);
            hb_buffer_set_direction(d.buffer, HB_DIRECTION_LTR);
            hb_shape(face->font, d.buffer, nullptr, 0);
            unsigned count = 0;
            const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(d.buffer, &count);
            const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(d.buffer, &count);
            d.pending.clear();
            for (unsigned i = 0; i < count; ++i)
                d.pending.push_back({slotOf(info[i].codepoint), static_cast<float>(position[i].x_offset) / 64.f,
                                     static_cast<float>(position[i].y_offset) / 64.f,
                                     static_cast<float>(position[i].x_advance) / 64.f,
                                     paragraph[info[i].cluster] == ' '});
            if (clears != generationBefore) {
                restart = true;
                break;
            }

            // Greedy wrapping at spaces; a word wider than the box keeps a line of its own.
            auto emit = [&](std::size_t from, std::size_t to) {
                float x = 0, lineWidth = 0;
                const float baseline = -static_cast<float>(d.lines.size()) * face->lineHeight;
                const std::size_t first = out.size();
                for (std::size_t i = from; i < to; ++i) {
                    const Impl::Pending& g = d.pending[i];
                    if (g.slot) {
                        const float x0 = x + g.x + static_cast<float>(g.slot->left);
                        const float y1 = baseline + g.y + static_cast<float>(g.slot->top);
                        out.push_back({x0, y1 - static_cast<float>(g.slot->height),
                                       x0 + static_cast<float>(g.slot->width), y1, g.slot->u0, g.slot->v0, g.slot->u1,
                                       g.slot->v1});
                    }
                    x += g.advance;
                    if (!g.space) lineWidth = x;
                }
                d.lines.push_back({first, out.size(), lineWidth});
            };
            std::size_t lineStart = 0, lastSpace = SIZE_MAX;
            float x = 0;
            for (std::size_t i = 0; i < d.pending.size(); ++i) {
                if (d.pending[i].space) lastSpace = i;
                if (x + d.pending[i].advance > width && lastSpace != SIZE_MAX && lastSpace >= lineStart &&
                    lastSpace < i) {
                    emit(lineStart, lastSpace);
                    lineStart = lastSpace + 1;
                    x = 0;
                    for (std::size_t k = lineStart; k < i; ++k) x += d.pending[k].advance;
                }
                x += d.pending[i].advance;
            }
            emit(lineStart, d.pending.size());
            start = end + 1;
        }
        if (restart && attempt == 0) continue;

        // Align: lines across the box by the anchor's x fraction, the block by its y fraction.
        const Vector2 f = anchorFractions(anchor);
        const float block = static_cast<float>(d.lines.size()) * face->lineHeight;
        const float top = height - (height - block) * f.y;
        const float firstBaseline = top - face->ascender;
        for (const Impl::Line& line : d.lines) {
            const float dx = std::round((width - line.width) * f.x);
            const float dy = std::round(firstBaseline);
            for (std::size_t i = line.first; i < line.last; ++i) {
                out[i].x0 += dx, out[i].x1 += dx;
                out[i].y0 += dy, out[i].y1 += dy;
            }
        }
        return true;
    }
    return true;
}

}  // namespace engine
