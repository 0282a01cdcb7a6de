#include "platform/ui/RtlShaper.h"

#include <fribidi.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Fonts.h"

namespace engine {

namespace {

using Chars = std::vector<FriBidiChar>;

constexpr FriBidiChar replacementChar = 0xFFFD;
constexpr FriBidiFlags shapeFlags = FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC;

// UTF-8 to code points; a malformed or truncated sequence, an overlong form, a surrogate or a value
// past U+10FFFF becomes one U+FFFD per offending byte.
Chars decodeUtf8(std::string_view text) {
    Chars out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        FriBidiChar cp = 0;
        FriBidiChar least = 0;
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, cp = lead & 0x1F, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, cp = lead & 0x0F, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, cp = lead & 0x07, least = 0x10000;
        } else {
            out.push_back(replacementChar);
            ++i;
            continue;
        }
        bool ok = i + static_cast<std::size_t>(extra) < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (next & 0x3F);
        }
        if (!ok || cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(replacementChar);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

void appendUtf8(std::string& out, FriBidiChar cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool isAsciiDigit(FriBidiChar c) { return c >= '0' && c <= '9'; }
bool isArabicIndicDigit(FriBidiChar c) { return c >= 0x0660 && c <= 0x0669; }
bool isPersianDigit(FriBidiChar c) { return c >= 0x06F0 && c <= 0x06F9; }

bool isPersianOnlyLetter(FriBidiChar c) {
    return c == 0x067E || c == 0x0686 || c == 0x0698 || c == 0x06AF || c == 0x06A9 || c == 0x06CC;
}

enum class Script { None, ArabicScript, Other };

Script strongScript(FriBidiChar c) {
    const FriBidiCharType type = fribidi_get_bidi_type(c);
    if (type == FRIBIDI_TYPE_AL) return Script::ArabicScript;
    if (type == FRIBIDI_TYPE_LTR || type == FRIBIDI_TYPE_RTL) return Script::Other;
    return Script::None;
}

void applyNumberFormat(Chars& text, NumberFormat numbers) {
    switch (numbers) {
        case NumberFormat::English:
            for (FriBidiChar& c : text) {
                if (isArabicIndicDigit(c))
                    c = '0' + (c - 0x0660);
                else if (isPersianDigit(c))
                    c = '0' + (c - 0x06F0);
            }
            return;
        case NumberFormat::Arabic:
        case NumberFormat::Farsi: {
            const FriBidiChar zero = numbers == NumberFormat::Arabic ? 0x0660 : 0x06F0;
            for (FriBidiChar& c : text) {
                if (isAsciiDigit(c))
                    c = zero + (c - '0');
                else if (isArabicIndicDigit(c))
                    c = zero + (c - 0x0660);
                else if (isPersianDigit(c))
                    c = zero + (c - 0x06F0);
            }
            return;
        }
        case NumberFormat::Context: {
            const bool persian = std::any_of(text.begin(), text.end(), isPersianOnlyLetter);
            const FriBidiChar zero = persian ? 0x06F0 : 0x0660;
            // The script of the nearest strong letter after each position, then a forward pass with
            // the nearest one before it (which wins).
            std::vector<Script> after(text.size() + 1, Script::None);
            for (std::size_t i = text.size(); i-- > 0;) {
                const Script s = strongScript(text[i]);
                after[i] = s != Script::None ? s : after[i + 1];
            }
            Script before = Script::None;
            for (std::size_t i = 0; i < text.size(); ++i) {
                FriBidiChar& c = text[i];
                if (isAsciiDigit(c)) {
                    const Script context = before != Script::None ? before : after[i];
                    if (context == Script::ArabicScript) c = zero + (c - '0');
                    continue;
                }
                const Script s = strongScript(c);
                if (s != Script::None) before = s;
            }
            return;
        }
    }
}

// One paragraph in logical order after shaping, with what reordering needs.
struct Paragraph {
    Chars chars;
    std::vector<FriBidiCharType> types;
    std::vector<FriBidiLevel> levels;
    FriBidiParType base = FRIBIDI_PAR_RTL;
    bool ok = false;
};

Paragraph shapeParagraph(Chars text, NumberFormat numbers, bool leftToRightContext) {
    Paragraph p;
    applyNumberFormat(text, numbers);
    const auto len = static_cast<FriBidiStrIndex>(text.size());
    p.types.resize(text.size());
    p.levels.resize(text.size());
    std::vector<FriBidiBracketType> brackets(text.size());
    std::vector<FriBidiArabicProp> joining(text.size());
    p.base = leftToRightContext ? FRIBIDI_PAR_LTR : FRIBIDI_PAR_RTL;
    p.chars = std::move(text);
    if (len == 0) {
        p.ok = true;
        return p;
    }
    fribidi_get_bidi_types(p.chars.data(), len, p.types.data());
    fribidi_get_bracket_types(p.chars.data(), len, p.types.data(), brackets.data());
    if (fribidi_get_par_embedding_levels_ex(p.types.data(), brackets.data(), len, &p.base, p.levels.data()) == 0)
        return p;
    fribidi_get_joining_types(p.chars.data(), len, joining.data());
    fribidi_join_arabic(p.types.data(), len, p.levels.data(), joining.data());
    fribidi_shape(shapeFlags, p.levels.data(), len, joining.data(), p.chars.data());
    p.ok = true;
    return p;
}

// Display order of chars [offset, offset + length) of the paragraph, without bidi controls and
// shaping joiners. `visual` is the paragraph's working copy (reordered in place line by line).
Chars reorderLine(Paragraph& p, Chars& visual, std::size_t offset, std::size_t length) {
    if (length == 0) return {};
    // 0 only when FriBidi runs out of memory; the line then stays in logical order.
    if (fribidi_reorder_line(shapeFlags, p.types.data(), static_cast<FriBidiStrIndex>(length),
                             static_cast<FriBidiStrIndex>(offset), p.base, p.levels.data(), visual.data(),
                             nullptr) == 0)
        std::copy_n(p.chars.begin() + static_cast<std::ptrdiff_t>(offset), length,
                    visual.begin() + static_cast<std::ptrdiff_t>(offset));
    Chars line(visual.begin() + static_cast<std::ptrdiff_t>(offset),
               visual.begin() + static_cast<std::ptrdiff_t>(offset + length));
    const FriBidiStrIndex kept =
        fribidi_remove_bidi_marks(line.data(), static_cast<FriBidiStrIndex>(line.size()), nullptr, nullptr, nullptr);
    line.resize(kept < 0 ? 0 : static_cast<std::size_t>(kept));
    return line;
}

// Splits at line feeds; every piece is one paragraph.
std::vector<Chars> paragraphs(const Chars& text) {
    std::vector<Chars> out(1);
    for (FriBidiChar c : text) {
        if (c == '\n')
            out.emplace_back();
        else
            out.back().push_back(c);
    }
    return out;
}

std::string encode(const std::vector<Chars>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += '\n';
        for (FriBidiChar c : lines[i]) appendUtf8(out, c);
    }
    return out;
}

}  // namespace

struct RtlShaper::Impl {
    FT_Library library = nullptr;
    std::map<std::string, FT_Face, std::less<>> faces;  // nullptr: the font could not be loaded
    std::map<std::pair<FT_Face, int>, std::unordered_map<FriBidiChar, float>> advances;

    ~Impl() {
        for (auto& [name, face] : faces)
            if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }

    FT_Face face(Engine& engine, const std::string& name) {
        if (auto it = faces.find(name); it != faces.end()) return it->second;
        FT_Face loaded = nullptr;
        if (!library && FT_Init_FreeType(&library) != 0) library = nullptr;
        const std::optional<std::filesystem::path> file = engine.service<Fonts>().find(name);
        if (!library) {
            engine.log().error("RtlShaper: FreeType could not be started");
        } else if (!file) {
            engine.log().error("RtlShaper: no font named '" + name + "'");
        } else if (FT_New_Face(library, file->c_str(), 0, &loaded) != 0) {
            engine.log().error("RtlShaper: the font file '" + file->string() + "' could not be read");
            loaded = nullptr;
        }
        faces.emplace(name, loaded);
        return loaded;
    }

    // Advance of each character in pixels at the size; 0 for bidi controls and joiners.
    float advance(FT_Face f, int size, FriBidiChar c) {
        auto& table = advances[{f, size}];
        if (auto it = table.find(c); it != table.end()) return it->second;
        float width = 0;
        if (!FRIBIDI_IS_EXPLICIT_OR_BN(fribidi_get_bidi_type(c)) &&
            FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(size)) == 0 &&
            FT_Load_Glyph(f, FT_Get_Char_Index(f, c), FT_LOAD_DEFAULT) == 0)
            width = static_cast<float>(f->glyph->advance.x) / 64.f;
        table.emplace(c, width);
        return width;
    }
};

RtlShaper::RtlShaper(Engine& owner) : engine(owner), impl(std::make_unique<Impl>()) {}

RtlShaper::~RtlShaper() = default;

std::string RtlShaper::convert(std::string_view text, NumberFormat numbers, bool leftToRightContext) const {
    std::vector<Chars> lines;
    for (Chars& paragraph : paragraphs(decodeUtf8(text))) {
        Paragraph p = shapeParagraph(std::move(paragraph), numbers, leftToRightContext);
        if (!p.ok) {
            lines.push_back(std::move(p.chars));
            continue;
        }
        Chars visual = p.chars;
        lines.push_back(reorderLine(p, visual, 0, p.chars.size()));
    }
    return encode(lines);
}

std::string RtlShaper::convertWithWordWrap(std::string_view text, float width, const TextStyle& style,
                                           NumberFormat numbers, bool leftToRightContext) {
    FT_Face face = impl->face(engine, style.font);
    if (!face || style.fontSize <= 0) {
        if (face) engine.log().error("RtlShaper: font size " + std::to_string(style.fontSize) + " cannot be measured");
        return convert(text, numbers, leftToRightContext);
    }
    std::vector<Chars> lines;
    for (Chars& source : paragraphs(decodeUtf8(text))) {
        Paragraph p = shapeParagraph(std::move(source), numbers, leftToRightContext);
        if (!p.ok) {
            lines.push_back(std::move(p.chars));
            continue;
        }
        const std::size_t n = p.chars.size();
        // Greedy breaking in logical order: [lineStart, lineEnd) is the line so far; a space run
        // between words joins the line only together with the word after it.
        std::vector<std::pair<std::size_t, std::size_t>> ranges;
        std::size_t lineStart = 0, lineEnd = 0;
        float lineWidth = 0;
        std::size_t i = 0;
        while (i < n) {
            std::size_t gapEnd = i;
            float gapWidth = 0;
            while (gapEnd < n && p.chars[gapEnd] == ' ')
                gapWidth += impl->advance(face, style.fontSize, p.chars[gapEnd++]);
            std::size_t wordEnd = gapEnd;
            float wordWidth = 0;
            while (wordEnd < n && p.chars[wordEnd] != ' ')
                wordWidth += impl->advance(face, style.fontSize, p.chars[wordEnd++]);
            if (lineEnd > lineStart && lineWidth + gapWidth + wordWidth > width) {
                ranges.emplace_back(lineStart, lineEnd);
                lineStart = gapEnd;
                lineEnd = wordEnd;
                lineWidth = wordWidth;
            } else {
                lineEnd = wordEnd;
                lineWidth += gapWidth + wordWidth;
            }
            i = wordEnd;
        }
        ranges.emplace_back(lineStart, lineEnd);
        Chars visual = p.chars;
        for (auto [start, end] : ranges) lines.push_back(reorderLine(p, visual, start, end - start));
    }
    return encode(lines);
}

float RtlShaper::measure(std::string_view displayText, const TextStyle& style) {
    FT_Face face = impl->face(engine, style.font);
    if (!face || style.fontSize <= 0) return 0;
    float width = 0;
    for (FriBidiChar c : decodeUtf8(displayText)) width += impl->advance(face, style.fontSize, c);
    return width;
}

}  // namespace engine
