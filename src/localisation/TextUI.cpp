#include "localisation/TextUI.h"

#include "localisation/LanguageText.h"
#include "localisation/VornlangDataJSON.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/io/Prefs.h"
#include "platform/ui/Text.h"

namespace faunix {

ENGINE_ACTIONS(TextUI, ReplaceTextComponent, SetRTL)

void applyLanguageFont(engine::Component& label, const std::string& language, const std::vector<std::string>& fonts,
                       int thaiSize, int defaultSize) {
    engine::Text* text = label.getComponent<engine::Text>();
    if (!text) return;
    const std::size_t slot = language == "thai" ? 1 : 0;
    if (slot >= fonts.size())
        throw engine::IndexOutOfRange(std::string(label.className()) + ": Fdefault has no font " +
                                      std::to_string(slot));
    text->font = fonts[slot];
    text->fontSize = slot == 1 ? thaiSize : defaultSize;
}

void TextUI::onEnable() { ReplaceTextComponent(); }

void TextUI::ReplaceTextComponent() {
    _CurentLanguage = currentLanguage(engine().prefs());
    _QData = interfaceTextValue(engine(), _CurentLanguage, idx);

    std::string shown = _QData;
    if (isRightToLeftLanguage(_CurentLanguage)) {
        // Break first: each line is put into display order on its own, so the first line of the
        // text stays on top (a text converted whole would show its lines in reverse).
        SetRTL(interfaceLabelText(_QData));
        shown = textTmpUi;
    }
    if (engine::Text* label = getComponent<engine::Text>()) label->text = interfaceLabelText(std::move(shown));
    applyLanguageFont(*this, _CurentLanguage, Fdefault, _fontSize, _fontDefSize);
}

void TextUI::SetRTL(const std::string& value) { textTmpUi = engine().service<engine::RtlShaper>().convert(value); }

}  // namespace faunix
