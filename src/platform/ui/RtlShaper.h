#pragma once
// RtlShaper: turns right-to-left text (Arabic, Persian, Hebrew, mixed with digits and Latin words)
// from the stored, logical order into display order, with Arabic-script letters joined into their
// presentation forms, mirrored brackets and ligatures (lam-alef); a label then shows the result as
// it shows any left-to-right text. Built on FriBidi; the word-wrapped form is broken and measured
// by the engine's TextLayout, the same as drawn labels.
//
//   convert(text, numbers, leftToRightContext)
//       each line of text (split at line feeds) is one paragraph; the paragraph direction is right
//       to left unless leftToRightContext. Digits follow `numbers` (below); bidi controls and the
//       joiners used for shaping are dropped from the result.
//   convertWithWordWrap(text, width, style, numbers, leftToRightContext)
//       the same, and each paragraph is broken (in logical order, where the line-breaking rules
//       allow) into lines no wider than `width` pixels when drawn in style.font at
//       style.fontSize (TextLayout: HarfBuzz shaping, ICU breaks). A word wider than the width
//       gets a line of its own. The breaking spaces are dropped; lines are joined by line feeds,
//       the first line read first. When the font cannot be loaded the text is converted without
//       breaks and an error is logged.
//
// Numbers:
//   Context  ASCII digits take the form of the script around them: Arabic-Indic digits after
//            (or, at a paragraph start, before) Arabic-script letters, Extended Arabic-Indic
//            (Persian) digits when the paragraph uses letters found only in Persian (پ چ ژ گ ک ی),
//            and ASCII digits beside Hebrew or Latin letters.
//   Arabic / Farsi   every ASCII or Eastern digit becomes Arabic-Indic / Extended Arabic-Indic.
//   English          every Eastern digit becomes ASCII.
// Invalid UTF-8 bytes become U+FFFD. Runs on the main thread (the measuring caches are not shared).

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Engine;

enum class NumberFormat { Arabic, Farsi, English, Context };

// What measuring needs of a label's look: the font (a name of the engine's font registry) and its
// pixel size.
struct TextStyle {
    std::string font = "DejaVuSans";
    int fontSize = 14;
};

class RtlShaper {
public:
    explicit RtlShaper(Engine& engine);
    ~RtlShaper();
    RtlShaper(const RtlShaper&) = delete;
    RtlShaper& operator=(const RtlShaper&) = delete;

    std::string convert(std::string_view text, NumberFormat numbers = NumberFormat::Context,
                        bool leftToRightContext = false) const;
    std::string convertWithWordWrap(std::string_view text, float width, const TextStyle& style,
                                    NumberFormat numbers = NumberFormat::Context, bool leftToRightContext = false);

    // Width in pixels of one line of display text in the style (0 when the font cannot be loaded).
    float measure(std::string_view displayText, const TextStyle& style);

private:
    struct Impl;
    Engine& engine;
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
