/*
 * Reads the language data once in a routine and copies its language name and text direction onto
 * the component after the labels have been handled.
 */
#include "localisation/changeLanguage.h"

#include <memory>

#include "localisation/LanguageText.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace faunix {

ENGINE_NO_ACTIONS(changeLanguage)

namespace {

engine::Routine readInto(changeLanguage& self) {
    auto read = std::make_shared<LanguageDataRead>();
    co_await readLanguageData(self, changeLanguage::firstIndex, self.textEditObj, read);
    // After a failed read, language and rtllanguage keep the values they had.
    if (!read->ok) co_return;
    self.language = read->language;
    self.rtllanguage = read->data.rtl;
}

}  // namespace

void changeLanguage::start() { startRoutine(readInto(*this), "readLanguageData"); }

}  // namespace faunix
