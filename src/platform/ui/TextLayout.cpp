/*
 * Shapes UTF-8 text into positioned glyphs, picks line ends and shrinks or cuts text to fit a box.
 * Wrapping and fitting choose a face first, then layoutAt takes each paragraph through shape, fill
 * and emit: shape leaves glyphs and pens in run, fill turns break positions into byte ranges in
 * pieces, and emit copies the glyphs of a range into the caller's block. run, breaks, pieces and
 * the HarfBuzz buffer are shared scratch that the next paragraph overwrites, so the steps must
 * keep that order and calls on one layout must not overlap.
 */
#include "platform/ui/TextLayout.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>
#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/core/Engine.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine {

namespace {

// Tried in this order when the named font lacks a character. The first is also the last resort
// when the named font does not load and no fallback covers the text.
constexpr const char* fallbackFonts[] = {"DejaVuSans", "Loma", "NotoSansCJK-Regular"};
constexpr float slack = 0.01f;  // measuring noise allowed when comparing widths
// Stands for "no position found yet"; 0 cannot, being a valid byte offset.
constexpr std::size_t none = std::numeric_limits<std::size_t>::max();

// The next code point of UTF-8 text (U+FFFD for a bad byte); advances `i`.
char32_t nextCodePoint(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    // The high bits of the lead byte give the length, 0 meaning that it cannot start a character.
    // For E2 80 A6 the length is 3, the lead contributes 2, and the next two bytes extend that to
    // 0x80 and then 0x2026.
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t value = length == 1 ? char32_t{lead} : static_cast<char32_t>(lead & (0x7F >> length));
    for (int k = 1; k < length; ++k) {
        const unsigned char c = byte(i + static_cast<std::size_t>(k));
        if ((c >> 6) != 2) {
            // Only the lead is skipped, so the byte that broke the sequence is read again as a
            // possible start of its own character.
            ++i;
            return 0xFFFD;
        }
        value = (value << 6) | (c & 0x3F);
    }
    i += static_cast<std::size_t>(length);
    return value;
}

bool isRightToLeftLetter(char32_t c) {
    const UCharDirection d = u_charDirection(static_cast<UChar32>(c));
    return d == U_RIGHT_TO_LEFT || d == U_RIGHT_TO_LEFT_ARABIC;
}

// Other Unicode spaces, such as the no-break space, keep their width at a line's end.
bool isSpaceByte(char c) { return c == ' ' || c == '\t'; }

bool isHangul(char32_t c) {
    return (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F);
}

// The code point that ends before byte `end` (UTF-8 continuation bytes skipped back).
char32_t codePointBefore(std::string_view text, std::size_t end) {
    // Expects `end` to be above 0 and on a character boundary.
    std::size_t start = end;
    while (start > 0 && (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80) --start;
    if (start > 0) --start;
    return nextCodePoint(text, start);
}

}  // namespace

int legibleMinimum(int screenHeight) {
    // Scales linearly and rounds: a height of 1080 gives 21. A zero or negative height gives 1.
    return std::max(1, static_cast<int>(std::lround(14.0 * std::max(screenHeight, 0) / 720.0)));
}

float TextBlock::widest() const {
    float w = 0;
    for (const LaidLine& line : lines) w = std::max(w, line.width);
    return w;
}

struct TextLayout::Impl {
    // One font opened at one pixel size. The size is state of the FT_Face itself, so each size
    // gets its own face, and the metrics and ellipsis can be worked out once on opening.
    struct Face {
        std::string name;
        int pixelSize = 0;
        FT_Face face = nullptr;
        hb_font_t* font = nullptr;
        float ascender = 0, lineHeight = 0;
        std::vector<LaidGlyph> ellipsis;  // "…" (or "..." when the face has no such glyph)
        float ellipsisWidth = 0;
    };
    // A glyph of the shaped paragraph: where its cluster starts in the text and the pen before it.
    struct Shaped {
        LaidGlyph glyph;
        std::size_t cluster;
        float pen;
    };
    // A byte range chosen for one line, trailing spaces included. tooWide marks one that exceeds
    // the width and was not divided; layoutAt has it cut when cutting is on.
    struct Piece {
        std::size_t begin, end;
        bool tooWide;
    };

    // Held by reference, so it must outlive the layout.
    const Fonts& fonts;
    FT_Library library = nullptr;
    // Only grows, so an index stays valid. The pointers keep each Face at a fixed address when the
    // vector reallocates, which the name views returned by choose depend on.
    std::vector<std::unique_ptr<Face>> faces;
    std::vector<std::string> missing;  // name@size of fonts that could not be opened
    hb_buffer_t* buffer = nullptr;
    std::unique_ptr<icu::BreakIterator> breaker;
    bool breakerFailed = false;
    // Glyphs of the paragraph shaped last, in ascending cluster order, as the binary search in
    // glyphAt requires.
    std::vector<Shaped> run;
    float runWidth = 0;
    std::vector<std::size_t> breaks;
    std::vector<Piece> pieces;
    bool splitInside = false;  // the last layout broke a word between its characters

    explicit Impl(const Fonts& available) : fonts(available) {
        if (FT_Init_FreeType(&library) != 0) library = nullptr;
        buffer = hb_buffer_create();
    }
    ~Impl() {
        hb_buffer_destroy(buffer);
        for (auto& f : faces) {
            // The HarfBuzz font holds its own reference to the FT_Face, so both are released, and
            // all faces go before the library.
            hb_font_destroy(f->font);
            FT_Done_Face(f->face);
        }
        if (library) FT_Done_FreeType(library);
    }

    // Returns the index of the face for this name and size, opening it on first use, or -1. A
    // failure is remembered under a key such as "Loma@14", so a font that cannot be opened is
    // tried once per size and not on every layout.
    int face(std::string_view name, int pixelSize) {
        for (std::size_t i = 0; i < faces.size(); ++i)
            if (faces[i]->name == name && faces[i]->pixelSize == pixelSize) return static_cast<int>(i);
        std::string key = std::string(name) + "@" + std::to_string(pixelSize);
        if (std::find(missing.begin(), missing.end(), key) != missing.end()) return -1;
        const std::optional<std::filesystem::path> file = fonts.find(name);
        FT_Face ft = nullptr;
        if (!library || !file || FT_New_Face(library, file->c_str(), 0, &ft) != 0 ||
            FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
            // The file may have opened and only the size been refused, in which case the face
            // still has to be closed.
            if (ft) FT_Done_Face(ft);
            missing.push_back(std::move(key));
            return -1;
        }
        auto f = std::make_unique<Face>();
        f->name = std::string(name);
        f->pixelSize = pixelSize;
        f->face = ft;
        f->font = hb_ft_font_create_referenced(ft);
        // FreeType metrics and HarfBuzz positions are in 64ths of a pixel: a height of 1056
        // becomes 16.5.
        f->ascender = static_cast<float>(ft->size->metrics.ascender) / 64.f;
        f->lineHeight = static_cast<float>(ft->size->metrics.height) / 64.f;
        const bool ellipsisGlyph = FT_Get_Char_Index(ft, 0x2026) != 0;
        const std::string_view mark = ellipsisGlyph ? "\u2026" : "...";
        // This overwrites the shared buffer, so a face must be opened before a paragraph is
        // shaped, not between shaping it and reading the result.
        hb_buffer_clear_contents(buffer);
        hb_buffer_add_utf8(buffer, mark.data(), static_cast<int>(mark.size()), 0, static_cast<int>(mark.size()));
        hb_buffer_guess_segment_properties(buffer);
        hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
        hb_shape(f->font, buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer, &count);
        for (unsigned i = 0; i < count; ++i) {
            const float advance = static_cast<float>(position[i].x_advance) / 64.f;
            f->ellipsis.push_back({info[i].codepoint,
                                   f->ellipsisWidth + static_cast<float>(position[i].x_offset) / 64.f,
                                   static_cast<float>(position[i].y_offset) / 64.f, advance});
            f->ellipsisWidth += advance;
        }
        faces.push_back(std::move(f));
        return static_cast<int>(faces.size() - 1);
    }

    bool covers(int index, std::string_view text) const {
        const FT_Face f = faces[static_cast<std::size_t>(index)]->face;
        for (std::size_t i = 0; i < text.size();) {
            const char32_t c = nextCodePoint(text, i);
            // Control characters, zero-width joiners and variation selectors need no glyph of
            // their own, so their absence does not rule a font out.
            if (c < 0x20 || c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F)) continue;
            if (FT_Get_Char_Index(f, c) == 0) return false;
        }
        return true;
    }

    // The name of the face the text is drawn in (empty when none loads).
    std::string_view choose(std::string_view text, std::string_view name, int pixelSize) {
        // A block has one face, so a single character lacking in the named font moves the whole
        // text to a fallback. If no font covers everything, the named one is kept when it loads.
        const int own = face(name, pixelSize);
        if (own >= 0 && covers(own, text)) return faces[static_cast<std::size_t>(own)]->name;
        for (const char* fallback : fallbackFonts) {
            const int f = face(fallback, pixelSize);
            if (f >= 0 && covers(f, text)) return faces[static_cast<std::size_t>(f)]->name;
        }
        if (own >= 0) return faces[static_cast<std::size_t>(own)]->name;
        const int first = face(fallbackFonts[0], pixelSize);
        return first >= 0 ? std::string_view(faces[static_cast<std::size_t>(first)]->name) : std::string_view();
    }

    // Fills run with the glyphs of [begin, end) and the pen before each. HarfBuzz gets the whole
    // text plus an offset, so clusters are byte positions in the full text and compare directly
    // with line ends and breaks.
    void shape(const Face& f, std::string_view text, std::size_t begin, std::size_t end) {
        run.clear();
        runWidth = 0;
        if (end <= begin) return;
        hb_buffer_clear_contents(buffer);
        hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), static_cast<unsigned>(begin),
                           static_cast<int>(end - begin));
        hb_buffer_guess_segment_properties(buffer);
        // The guess supplies script and language, but its direction is overridden: display-order
        // text must not be reversed again, and left to right keeps the clusters ascending.
        hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
        hb_shape(f.font, buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer, &count);
        for (unsigned i = 0; i < count; ++i) {
            const float advance = static_cast<float>(position[i].x_advance) / 64.f;
            run.push_back({{info[i].codepoint, static_cast<float>(position[i].x_offset) / 64.f,
                            static_cast<float>(position[i].y_offset) / 64.f, advance},
                           info[i].cluster,
                           runWidth});
            runWidth += advance;
        }
    }

    // The first glyph of the run whose cluster starts at or after byte b.
    std::size_t glyphAt(std::size_t b) const {
        return static_cast<std::size_t>(
            std::lower_bound(run.begin(), run.end(), b, [](const Shaped& s, std::size_t v) { return s.cluster < v; }) -
            run.begin());
    }
    // The pen at byte b, or the full width past the last cluster. A byte inside a cluster gives
    // the pen of the next cluster.
    float penAt(std::size_t b) const {
        const std::size_t g = glyphAt(b);
        return g < run.size() ? run[g].pen : runWidth;
    }
    // End of [begin, end) without its trailing spaces.
    static std::size_t trimmed(std::string_view text, std::size_t begin, std::size_t end) {
        while (end > begin && isSpaceByte(text[end - 1])) --end;
        return end;
    }
    // The difference of two pens, so a part of the paragraph is measured without shaping again.
    // With 10 px letters and 5 px spaces, "aaa bbb " measures 65, not 70.
    float width(std::string_view text, std::size_t begin, std::size_t end) const {
        return penAt(trimmed(text, begin, end)) - penAt(begin);
    }

    // Break opportunities of [begin, end), ascending, after begin, ending with end.
    void findBreaks(std::string_view text, std::size_t begin, std::size_t end) {
        breaks.clear();
        if (end <= begin) return;
        UErrorCode status = U_ZERO_ERROR;
        // The iterator is created once and reused; a failure is remembered so that later
        // paragraphs go straight to breaking at spaces.
        if (!breaker && !breakerFailed) {
            breaker.reset(icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
            if (U_FAILURE(status)) breaker.reset();
            breakerFailed = !breaker;
        }
        if (breaker) {
            UText ut = UTEXT_INITIALIZER;
            status = U_ZERO_ERROR;
            utext_openUTF8(&ut, text.data() + begin, static_cast<int64_t>(end - begin), &status);
            if (U_SUCCESS(status)) breaker->setText(&ut, status);
            if (U_SUCCESS(status)) {
                for (int32_t b = breaker->next(); b != icu::BreakIterator::DONE; b = breaker->next()) {
                    // The iterator sees only the slice, so its byte offsets count from `begin` and
                    // are moved back to positions in the full text.
                    const std::size_t at = begin + static_cast<std::size_t>(b);
                    if (b <= 0) continue;
                    // Korean is broken between words (at spaces), not between the syllables of one.
                    if (at < end) {
                        std::size_t next = at;
                        if (isHangul(codePointBefore(text, at)) && isHangul(nextCodePoint(text, next))) continue;
                    }
                    breaks.push_back(at);
                }
            }
            utext_close(&ut);
            // fill relies on the last break being `end`; a list that stops short is dropped and
            // rebuilt from the spaces.
            if (U_SUCCESS(status) && !breaks.empty() && breaks.back() == end) return;
            breaks.clear();
        }
        // Without the iterator: after each run of spaces.
        for (std::size_t i = begin; i < end; ++i)
            if (isSpaceByte(text[i]) && (i + 1 == end || !isSpaceByte(text[i + 1]))) breaks.push_back(i + 1);
        // In "ab  cd" the loop finds 4 and this adds 6. Text ending in a space already has its end
        // in the list.
        if (breaks.empty() || breaks.back() != end) breaks.push_back(end);
    }

    static bool holdsRightToLeft(std::string_view text, std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end;) {
            const char32_t c = nextCodePoint(text, i);
            // No right-to-left letter lies below 0x0590, so the property lookup is skipped for
            // Latin and similar text.
            if (c >= 0x0590 && isRightToLeftLetter(c)) return true;
        }
        return false;
    }

    // Where a piece too wide for the limit is split between its characters (glyph clusters, so
    // marks stay with their letter): the last boundary after `begin` up to which it fits (at least
    // one cluster), or, from the right, the first boundary before `end` from which it fits.
    std::size_t splitFromLeft(std::string_view text, std::size_t begin, std::size_t end, float limit) const {
        std::size_t best = none;
        for (std::size_t g = glyphAt(begin); g < run.size() && run[g].cluster < end; ++g) {
            const std::size_t next = g + 1 < run.size() ? std::min(run[g + 1].cluster, end) : end;
            // Glyphs can share a cluster, as a letter and its mark may; only the last of them ends
            // at a usable boundary.
            if (next <= begin || (g + 1 < run.size() && run[g + 1].cluster == run[g].cluster)) continue;
            // The first boundary is taken even when too wide, so each split makes progress and
            // fill cannot loop forever. With 10 px clusters and a limit of 25, widths 10 and 20
            // pass and 30 ends the search.
            if (best != none && width(text, begin, next) > limit) break;
            best = next;
        }
        return best == none || best >= end ? end : best;
    }
    std::size_t splitFromRight(std::string_view text, std::size_t begin, std::size_t end, float limit) const {
        std::size_t best = none;
        // The test comes before the decrement, so glyph 0 is still visited and the wrapped index
        // is never used.
        for (std::size_t g = glyphAt(end); g-- > 0 && run[g].cluster >= begin;) {
            const std::size_t at = run[g].cluster;
            if (at >= end || (g > 0 && run[g - 1].cluster == at)) continue;
            if (best != none && width(text, at, end) > limit) break;
            best = at;
        }
        return best == none || best <= begin ? begin : best;
    }

    // Greedy lines of the shaped paragraph [begin, end) into `pieces`, in reading order. With
    // splitWords a piece too wide on its own is split between characters instead of kept whole.
    void fill(std::string_view text, std::size_t begin, std::size_t end, float maxWidth, bool fromRight,
              bool splitWords) {
        pieces.clear();
        if (end <= begin) {
            // An empty paragraph still yields one piece, so a blank line takes up its height.
            pieces.push_back({begin, end, false});
            return;
        }
        findBreaks(text, begin, end);
        const float limit = maxWidth + slack;
        if (!fromRight) {
            // fitEnd is the furthest break that still fits from start. Take "aaa bbb ccc" with 10
            // px letters, 5 px spaces and a width of 70: breaks 4 and 8 measure 30 and 65, break
            // 11 measures 100, so [0, 8) is closed and the same break is tried again from 8,
            // giving [8, 11).
            std::size_t start = begin, fitEnd = none;
            for (std::size_t k = 0; k < breaks.size();) {
                const std::size_t b = breaks[k];
                if (width(text, start, b) <= limit) {
                    fitEnd = b;
                    ++k;
                } else if (fitEnd != none) {
                    pieces.push_back({start, fitEnd, false});
                    start = fitEnd;
                    fitEnd = none;
                } else if (splitWords) {
                    const std::size_t at = splitFromLeft(text, start, b, limit);
                    // After a real split k stays put, so the rest of the word is measured against
                    // the same break and can share its line with the words that follow.
                    splitInside = splitInside || at != b;
                    pieces.push_back({start, at, at == b});
                    start = at;
                    if (at == b) ++k;
                } else {
                    pieces.push_back({start, b, true});
                    start = b;
                    ++k;
                }
            }
            if (fitEnd != none) pieces.push_back({start, fitEnd, false});
            return;
        }
        // From the right end: candidate line starts are the paragraph's start and every break but
        // the last (the paragraph's end).
        std::size_t stop = end, fitStart = none;
        // The same example from the right: starts 8 and 4 measure 30 and 65, start 0 measures 100,
        // so [4, 11) becomes the first line and [0, 4) the second. Line ends can therefore differ
        // from those of a left fill.
        std::size_t k = breaks.size() - 1;  // breaks[k - 1] is the candidate; k == 0 means `begin`
        while (true) {
            const std::size_t a = k == 0 ? begin : breaks[k - 1];
            if (width(text, a, stop) <= limit) {
                fitStart = a;
                if (k == 0) break;
                --k;
            } else if (fitStart != none) {
                pieces.push_back({fitStart, stop, false});
                stop = fitStart;
                fitStart = none;
            } else if (splitWords) {
                const std::size_t at = splitFromRight(text, a, stop, limit);
                splitInside = splitInside || at != a;
                pieces.push_back({at, stop, at == a});
                stop = at;
                if (at == a) {
                    if (k == 0) break;
                    --k;
                }
            } else {
                pieces.push_back({a, stop, true});
                stop = a;
                if (k == 0) break;
                --k;
            }
        }
        if (fitStart != none) pieces.push_back({fitStart, stop, false});
    }

    // Appends the glyphs of [begin, end) of the shaped paragraph as one line; with `cut`, as much of
    // it as fits `maxWidth` together with an ellipsis at the reading end.
    void emit(TextBlock& out, const Face& f, std::string_view text, Piece piece, bool fromRight, bool cut,
              float maxWidth) {
        LaidLine line;
        line.begin = piece.begin;
        line.end = trimmed(text, piece.begin, piece.end);
        if (cut) {
            line.ellipsis = true;
            // With a width of 50, a 10 px ellipsis and 12 px glyphs, room is about 40: three
            // glyphs (36) stay, the fourth (48) does not, and the line ends up 46 wide. If not
            // even one glyph fits, the ellipsis stands alone.
            const float room = maxWidth - f.ellipsisWidth + slack;
            if (!fromRight) {
                // The longest start of the line that leaves room for the ellipsis after it.
                std::size_t g = glyphAt(line.begin);
                const float start = penAt(line.begin);
                std::size_t keptEnd = line.begin;
                for (; g < run.size() && run[g].cluster < line.end; ++g) {
                    const std::size_t next = g + 1 < run.size() ? run[g + 1].cluster : line.end;
                    const float right = (g + 1 < run.size() ? run[g + 1].pen : runWidth) - start;
                    if (right > room) break;
                    keptEnd = std::min(next, line.end);
                }
                line.end = trimmed(text, line.begin, keptEnd);
            } else {
                // The longest end of the line that leaves room for the ellipsis before it.
                const float stop = penAt(line.end);
                std::size_t keptBegin = line.end;
                for (std::size_t g = glyphAt(line.end); g-- > 0 && run[g].cluster >= line.begin;) {
                    if (stop - run[g].pen > room) break;
                    keptBegin = run[g].cluster;
                }
                while (keptBegin < line.end && isSpaceByte(text[keptBegin])) ++keptBegin;
                line.begin = keptBegin;
            }
        }
        line.firstGlyph = out.glyphs.size();
        float x = 0;
        if (line.ellipsis && fromRight) {
            for (const LaidGlyph& g : f.ellipsis) out.glyphs.push_back(g);
            x = f.ellipsisWidth;
        }
        const float start = penAt(line.begin);
        // An uncut line keeps the glyphs of its trailing spaces although its width leaves them
        // out. A cut line drops them, so an ellipsis at the right directly follows the last kept
        // character.
        const std::size_t lastGlyph = glyphAt(cut ? line.end : piece.end);
        for (std::size_t g = glyphAt(line.begin); g < lastGlyph && g < run.size(); ++g) {
            LaidGlyph glyph = run[g].glyph;
            // Paragraph pens become line positions: the pen at the line's start is subtracted, and
            // a leading ellipsis shifts the rest by its width.
            glyph.x += run[g].pen - start + x;
            out.glyphs.push_back(glyph);
        }
        float w = x + penAt(line.end) - start;
        if (line.ellipsis && !fromRight) {
            for (LaidGlyph g : f.ellipsis) {
                g.x += w;
                out.glyphs.push_back(g);
            }
            w += f.ellipsisWidth;
        }
        line.width = w;
        line.glyphCount = out.glyphs.size() - line.firstGlyph;
        out.lines.push_back(line);
    }

    // Lays the text out at one size. With maxLines > 0 the lines are cut to it (and too-wide pieces
    // cut); returns whether everything fits without a cut.
    bool layoutAt(std::string_view text, int faceIndex, float maxWidth, float maxHeight, bool logicalOrder, bool cut,
                  TextBlock& out, bool splitWords = false) {
        const Face& f = *faces[static_cast<std::size_t>(faceIndex)];
        out.face = faceIndex;
        out.pixelSize = f.pixelSize;
        out.ascender = f.ascender;
        out.lineHeight = f.lineHeight;
        out.glyphs.clear();
        out.lines.clear();
        splitInside = false;
        // Without a cut the count is unlimited. With one, a 50 px box and 16 px lines give 3, and
        // a box lower than one line still gets 1.
        std::size_t maxLines = std::numeric_limits<std::size_t>::max();
        if (cut && f.lineHeight > 0)
            maxLines = std::max<std::size_t>(1, static_cast<std::size_t>((maxHeight + slack) / f.lineHeight));
        bool fits = true;
        // The `<=` gives empty text one empty line and text ending in a line feed a last empty
        // one, so "a\n" makes two lines.
        for (std::size_t start = 0; start <= text.size();) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            const bool fromRight = !logicalOrder && holdsRightToLeft(text, start, end);
            shape(f, text, start, end);
            fill(text, start, end, maxWidth, fromRight, splitWords);
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                if (out.lines.size() >= maxLines) {
                    fits = false;
                    break;
                }
                const bool last = out.lines.size() + 1 == maxLines;
                // Text left over may be in this paragraph or in a later one; either way the last
                // allowed line must show the ellipsis.
                const bool more = i + 1 < pieces.size() || end < text.size();
                const bool cutHere = cut && (pieces[i].tooWide || (last && more));
                fits = fits && !pieces[i].tooWide;
                emit(out, f, text, pieces[i], fromRight, cutHere, maxWidth);
            }
            if (out.lines.size() >= maxLines && end < text.size()) {
                fits = false;
                break;
            }
            start = end + 1;
        }
        // An uncut layout runs to the end of the text and its height is judged only here.
        if (out.height() > maxHeight + slack) fits = false;
        out.fits = fits;
        out.wordsBroken = splitInside;
        return fits;
    }
};

TextLayout::TextLayout(Engine& engine) : TextLayout(engine.service<Fonts>()) {}
TextLayout::TextLayout(const Fonts& fonts) : impl(std::make_unique<Impl>(fonts)) {}
// Defined here because deleting Impl needs its complete type, which the header does not have.
TextLayout::~TextLayout() = default;

std::size_t TextLayout::faceCount() const { return impl->faces.size(); }

float TextLayout::measure(std::string_view text, std::string_view font, int pixelSize) {
    if (pixelSize <= 0) return 0;
    const std::string_view name = impl->choose(text, font, pixelSize);
    if (name.empty()) return 0;
    // choose has already opened this face at this size, so the lookup finds it and cannot return
    // -1.
    const int f = impl->face(name, pixelSize);
    impl->shape(*impl->faces[static_cast<std::size_t>(f)], text, 0, text.size());
    // The full run, so trailing spaces count here, unlike in line widths.
    return impl->runWidth;
}

void TextLayout::wrap(std::string_view text, std::string_view font, int pixelSize, float width, TextBlock& out,
                      bool logicalOrder) {
    // Reset before the early returns, so a reused block does not show the lines of its previous
    // text when no face is found.
    out.face = -1;
    out.glyphs.clear();
    out.lines.clear();
    out.fits = false;
    out.wordsBroken = false;
    if (pixelSize <= 0) return;
    const std::string_view name = impl->choose(text, font, pixelSize);
    if (name.empty()) return;
    impl->layoutAt(text, impl->face(name, pixelSize), width, std::numeric_limits<float>::max(), logicalOrder, false,
                   out);
}

void TextLayout::fit(std::string_view text, std::string_view font, const TextBox& box, TextBlock& out) {
    out.face = -1;
    out.glyphs.clear();
    out.lines.clear();
    out.fits = false;
    out.wordsBroken = false;
    const int size = std::clamp(box.pixelSize, 1, 512);
    // A request below the minimum becomes its own floor: size 10 with a minimum of 14 gives 10.
    const int floor = std::clamp(std::min(size, box.minPixelSize), 1, size);
    // The font is chosen once, at the requested size, so it does not change while sizes are tried.
    const std::string name(impl->choose(text, font, size));
    if (name.empty()) return;
    auto fitsAt = [&](int s) {
        const int f = impl->face(name, s);
        return f >= 0 && impl->layoutAt(text, f, box.width, box.height, false, false, out);
    };
    if (fitsAt(size)) return;
    // The halving relies on smaller sizes fitting whenever a larger one does. With size 40, floor
    // 10 and 20 the largest that fits, it tries 24, 16, 20, 22 and 21, leaving best at 20.
    int lo = floor, hi = size - 1, best = 0;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        if (fitsAt(mid)) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    // `out` holds the last size tried, which may be a failed one (21 in that example); best is
    // then laid out again.
    if (best > 0 && ((out.pixelSize == best && out.fits) || fitsAt(best))) return;
    // At the minimum a word too wide for the box is broken between its characters, and what still
    // does not fit is cut.
    const int f = impl->face(name, floor);
    // The first pass only breaks words. The second also cuts, and runs only if the first still
    // overflows, so text that fits with broken words gets no ellipsis.
    if (f >= 0 && !impl->layoutAt(text, f, box.width, box.height, false, false, out, true))
        impl->layoutAt(text, f, box.width, box.height, false, true, out, true);
}

TextBox TextLayout::labelBox(const Text& label, const RectFrame& frame, int screenHeight) {
    const Rect r = frame.toScreen(frame.rect);
    TextBox box;
    box.width = r.width;
    box.height = r.height;
    // The absolute value keeps the size positive under a mirrored scale. A font size of 14 at
    // scale 1.5 gives 21.
    box.pixelSize = static_cast<int>(std::lround(static_cast<float>(label.fontSize) * std::fabs(frame.scale.y)));
    box.minPixelSize = legibleMinimum(screenHeight);
    return box;
}

GlyphBitmap TextLayout::render(int face, std::uint32_t glyph) {
    GlyphBitmap bitmap;
    if (face < 0 || static_cast<std::size_t>(face) >= impl->faces.size()) return bitmap;
    const FT_Face f = impl->faces[static_cast<std::size_t>(face)]->face;
    // FreeType renders into the face's own glyph slot and `pixels` points there, so the caller
    // must copy the pixels before another glyph of this face is loaded.
    if (FT_Load_Glyph(f, glyph, FT_LOAD_RENDER) != 0) return bitmap;
    const FT_Bitmap& b = f->glyph->bitmap;
    // Other pixel modes do not hold one coverage byte per pixel, so such glyphs return an empty
    // bitmap, like a bad index or a failed load.
    if (b.pixel_mode != FT_PIXEL_MODE_GRAY) return bitmap;
    bitmap.width = static_cast<int>(b.width);
    bitmap.height = static_cast<int>(b.rows);
    bitmap.pitch = b.pitch;
    bitmap.left = f->glyph->bitmap_left;
    bitmap.top = f->glyph->bitmap_top;
    bitmap.pixels = b.buffer;
    return bitmap;
}

}  // namespace engine
