/*
 * Converts logical-order text to display order, one paragraph per input line. Each paragraph goes
 * through digit conversion, bidi levels and Arabic joining in shapeParagraph, and then reorderLine
 * puts its characters in visual order. The wrapping form inserts TextLayout between these two
 * steps, because lines must be chosen before anything is reordered. Character indexes stay the
 * same through shaping, which lets types, levels and byte offsets refer to the same positions. If
 * FriBidi fails on a paragraph, its text is passed on unshaped rather than lost.
 */
#include "platform/ui/RtlShaper.h"

#include <fribidi.h>

#include <algorithm>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/io/Utf8.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/TextLayout.h"

namespace engine {

namespace {

using Chars = std::vector<FriBidiChar>;

constexpr FriBidiChar replacementChar = 0xFFFD;
// The default flags include bracket mirroring, and the Arabic ones add presentation forms and
// ligatures.
constexpr FriBidiFlags shapeFlags = FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC;

// UTF-8 to code points (engine::utf8: each malformed sequence becomes one U+FFFD).
Chars decodeUtf8(std::string_view text) {
    const std::u32string points = engine::utf8::decode(text);
    return Chars(points.begin(), points.end());
}

void appendUtf8(std::string& out, FriBidiChar cp) { out += engine::utf8::encode(static_cast<char32_t>(cp)); }

bool isAsciiDigit(FriBidiChar c) { return c >= '0' && c <= '9'; }
bool isArabicIndicDigit(FriBidiChar c) { return c >= 0x0660 && c <= 0x0669; }
bool isPersianDigit(FriBidiChar c) { return c >= 0x06F0 && c <= 0x06F9; }

bool isPersianOnlyLetter(FriBidiChar c) {
    // The last two are the Persian kaf and yeh; the Arabic code points 0x0643 and 0x064A are
    // separate and do not count.
    return c == 0x067E || c == 0x0686 || c == 0x0698 || c == 0x06AF || c == 0x06A9 || c == 0x06CC;
}

enum class Script { None, ArabicScript, Other };

Script strongScript(FriBidiChar c) {
    const FriBidiCharType type = fribidi_get_bidi_type(c);
    // Hebrew letters have type RTL, not AL, so they fall under Other and digits beside them stay
    // ASCII. Digits, spaces and punctuation give None and leave the surrounding context in force.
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
            // Both Eastern digit ranges are rebased as well, so mixed input comes out uniform:
            // with Farsi, '5' and 0x0665 both become 0x06F5.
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
            // One such letter anywhere in the paragraph selects the Persian form for all the
            // digits converted in it, including those before the letter.
            const bool persian = std::any_of(text.begin(), text.end(), isPersianOnlyLetter);
            const FriBidiChar zero = persian ? 0x06F0 : 0x0660;
            // The script of the nearest strong letter after each position, then a forward pass with
            // the nearest one before it (which wins).
            std::vector<Script> after(text.size() + 1, Script::None);
            // The extra last element stays None, so the final character can read after[i + 1]
            // without a bounds check.
            for (std::size_t i = text.size(); i-- > 0;) {
                const Script s = strongScript(text[i]);
                after[i] = s != Script::None ? s : after[i + 1];
            }
            Script before = Script::None;
            for (std::size_t i = 0; i < text.size(); ++i) {
                FriBidiChar& c = text[i];
                if (isAsciiDigit(c)) {
                    // In "abc 12 ب 3" the 12 follows Latin letters and stays ASCII, while the 3
                    // follows an Arabic letter and becomes 0x0663. In "12 ب" nothing strong comes
                    // before, so the letter after decides and the 12 is converted.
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
    // A ligature leaves a filler in the slot it frees, so the length does not change and the
    // vectors below stay aligned; reorderLine drops the filler.
    Chars chars;
    std::vector<FriBidiCharType> types;
    std::vector<FriBidiLevel> levels;
    FriBidiParType base = FRIBIDI_PAR_RTL;
    // Stays false when the embedding levels could not be computed; chars then holds the text with
    // its digits converted but not shaped.
    bool ok = false;
};

Paragraph shapeParagraph(Chars text, NumberFormat numbers, bool leftToRightContext) {
    Paragraph p;
    // Digits must be settled before the types are read: ASCII digits and Arabic-Indic digits have
    // different bidi types, so a later conversion would leave the levels based on the wrong ones.
    applyNumberFormat(text, numbers);
    const auto len = static_cast<FriBidiStrIndex>(text.size());
    p.types.resize(text.size());
    p.levels.resize(text.size());
    std::vector<FriBidiBracketType> brackets(text.size());
    std::vector<FriBidiArabicProp> joining(text.size());
    // The direction is fixed by the caller and not guessed from the first strong letter, so a
    // paragraph that opens with a Latin word still runs right to left by default.
    p.base = leftToRightContext ? FRIBIDI_PAR_LTR : FRIBIDI_PAR_RTL;
    p.chars = std::move(text);
    // A blank line is a success with nothing to shape, and must still yield a line in the result.
    if (len == 0) {
        p.ok = true;
        return p;
    }
    fribidi_get_bidi_types(p.chars.data(), len, p.types.data());
    fribidi_get_bracket_types(p.chars.data(), len, p.types.data(), brackets.data());
    if (fribidi_get_par_embedding_levels_ex(p.types.data(), brackets.data(), len, &p.base, p.levels.data()) == 0)
        return p;
    fribidi_get_joining_types(p.chars.data(), len, joining.data());
    // Joining works on logical neighbours, so it comes before any reordering. This call turns the
    // joining types into the form each letter takes, and fribidi_shape then replaces the letters
    // by those forms.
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
    // Only this range of visual has been reordered, so later lines still find their characters in
    // logical order. The copy is needed because removing marks shortens the text.
    Chars line(visual.begin() + static_cast<std::ptrdiff_t>(offset),
               visual.begin() + static_cast<std::ptrdiff_t>(offset + length));
    const FriBidiStrIndex kept =
        fribidi_remove_bidi_marks(line.data(), static_cast<FriBidiStrIndex>(line.size()), nullptr, nullptr, nullptr);
    // The removal moves the kept characters to the front and returns their count, so the leftover
    // tail is cut off. A negative count means failure and gives an empty line.
    line.resize(kept < 0 ? 0 : static_cast<std::size_t>(kept));
    return line;
}

// Splits at line feeds; every piece is one paragraph.
std::vector<Chars> paragraphs(const Chars& text) {
    // Starting with one piece means empty text is one empty paragraph and "a\n" is two, so encode
    // puts back the same number of line feeds.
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

// Working buffers kept between calls to save allocations. A call to convertWithWordWrap overwrites
// them, so two calls on one shaper must not overlap.
struct RtlShaper::Impl {
    TextBlock block;                  // the lines of the paragraph being wrapped
    std::string utf8;                 // the paragraph, shaped, in logical order
    // For "a" followed by a presentation form of three bytes it holds 0, 1, 1, 1, 2.
    std::vector<std::size_t> charAt;  // byte of utf8 -> its character in the paragraph
};

RtlShaper::RtlShaper(Engine& owner) : engine(owner), impl(std::make_unique<Impl>()) {}

// Defined here because unique_ptr needs the complete Impl to delete it.
RtlShaper::~RtlShaper() = default;

std::string RtlShaper::convert(std::string_view text, NumberFormat numbers, bool leftToRightContext) const {
    std::vector<Chars> lines;
    for (Chars& paragraph : paragraphs(decodeUtf8(text))) {
        Paragraph p = shapeParagraph(std::move(paragraph), numbers, leftToRightContext);
        if (!p.ok) {
            lines.push_back(std::move(p.chars));
            continue;
        }
        // reorderLine overwrites its working copy, while p.chars keeps the logical order it falls
        // back on.
        Chars visual = p.chars;
        lines.push_back(reorderLine(p, visual, 0, p.chars.size()));
    }
    return encode(lines);
}

std::string RtlShaper::convertWithWordWrap(std::string_view text, float width, const TextStyle& style,
                                           NumberFormat numbers, bool leftToRightContext) {
    TextLayout& layout = engine.service<TextLayout>();
    const bool known = engine.service<Fonts>().find(style.font).has_value();
    // The trial letter catches a font that is registered but gives no width; without widths there
    // is nothing to break by. The checks run in this order so that measuring is tried just for a
    // known font and a positive size.
    if (!known || style.fontSize <= 0 || layout.measure("a", style.font, style.fontSize) <= 0) {
        if (!known)
            engine.log().error("RtlShaper: no font named '" + style.font + "'");
        else
            engine.log().error("RtlShaper: font size " + std::to_string(style.fontSize) + " cannot be measured");
        return convert(text, numbers, leftToRightContext);
    }
    std::vector<Chars> lines;
    for (Chars& source : paragraphs(decodeUtf8(text))) {
        Paragraph p = shapeParagraph(std::move(source), numbers, leftToRightContext);
        if (!p.ok) {
            lines.push_back(std::move(p.chars));
            continue;
        }
        // Broken in logical order by the engine's layout (the same breaks and measures as drawn
        // labels), then each line reordered on its own.
        impl->utf8.clear();
        impl->charAt.clear();
        for (std::size_t i = 0; i < p.chars.size(); ++i) {
            const std::size_t before = impl->utf8.size();
            appendUtf8(impl->utf8, p.chars[i]);
            impl->charAt.insert(impl->charAt.end(), impl->utf8.size() - before, i);
        }
        // A line may end at the very end of the text, so the offset one past the last byte needs
        // an entry too.
        impl->charAt.push_back(p.chars.size());
        layout.wrap(impl->utf8, style.font, style.fontSize, width, impl->block, true);
        Chars visual = p.chars;
        for (const LaidLine& line : impl->block.lines) {
            // The layout gives byte offsets into utf8, while the levels and types are indexed by
            // character. Reordering the whole paragraph first would move the last words of
            // right-to-left text to the front, and breaking would then put them on the top line.
            const std::size_t begin = impl->charAt[line.begin], end = impl->charAt[line.end];
            lines.push_back(reorderLine(p, visual, begin, end - begin));
        }
        // Keeps a blank line for a paragraph in which the layout found no lines, so the text below
        // does not move up.
        if (impl->block.lines.empty()) lines.emplace_back();
    }
    return encode(lines);
}

float RtlShaper::measure(std::string_view displayText, const TextStyle& style) {
    // Expects text that has already been converted; nothing is shaped or reordered here.
    return engine.service<TextLayout>().measure(displayText, style.font, style.fontSize);
}

}  // namespace engine
