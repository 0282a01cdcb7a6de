/*
 * Reads the stored language anew at each call and leaves the font choice to applyLanguageFont,
 * shared with TextUI.
 */
#include "localisation/ChangeFont.h"

#include "localisation/LanguageText.h"
#include "localisation/TextUI.h"
#include "platform/core/Engine.h"

namespace faunix {

ENGINE_ACTIONS(ChangeFont, OnChange)

void ChangeFont::OnChange() {
    _CurentLanguage = currentLanguage(engine().prefs());
    applyLanguageFont(*this, _CurentLanguage, Fdefault, _fontSize, _fontDefSize);
}

}  // namespace faunix
