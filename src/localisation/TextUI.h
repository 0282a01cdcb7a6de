#pragma once
// TextUI: an interface label that shows entry "menu " + idx of the interface-text resource
// "animal_" + language + "_ui" (its "ui" list) in the stored language, each time it is enabled.
//
//   ReplaceTextComponent   language = stored "Language" ("english" when empty); the value of
//                          "menu " + idx; the label on this object shows it with "<br>" as a line
//                          feed and "<br />", "<br/>" removed; "arabic", "persian" and "hebrew"
//                          values are broken so first and then go through the right-to-left
//                          conversion line by line (SetRTL, into textTmpUi);
//                          Thai labels take Fdefault[1] at _fontSize, every other language
//                          Fdefault[0] at _fontDefSize.
// A missing resource, "ui" entry or key fails the call: the label keeps its text and font.
// Re-enabling a TextUI reloads it; that is how a change of language reaches every label.

#include <string>
#include <vector>

#include "localisation/textData.h"
#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/ui/RtlShaper.h"

namespace faunix {

class TextUI : public engine::Component {
    ENGINE_COMPONENT(TextUI)

public:
    int idx = 0;                    // the number in the key "menu " + idx
    engine::TextStyle arabicStyle;  // not read
    textData _textData;             // not read
    std::string _CurentLanguage;
    std::string _QData;                 // the looked-up text
    std::string textTmpUi;              // the converted text
    std::string TextType;               // not read
    std::string key;                    // not read
    int _fontSize = 14;                 // size with the Thai font
    int _fontDefSize = 14;              // size with the default font
    std::vector<std::string> Fdefault;  // [0] the default font, [1] the Thai font

    void onEnable() override;

    void ReplaceTextComponent();
    void SetRTL(const std::string& value);
};

// The font switch that TextUI and ChangeFont share: Thai takes fonts[1] at thaiSize, any other
// language fonts[0] at defaultSize. Throws IndexOutOfRange when the font is not in the list.
void applyLanguageFont(engine::Component& label, const std::string& language, const std::vector<std::string>& fonts,
                       int thaiSize, int defaultSize);

}  // namespace faunix
