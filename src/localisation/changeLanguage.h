#pragma once
// changeLanguage: fills its labels from the language data file when it first becomes active:
// label k gets "ui"[38 + k] (see readLanguageData in LanguageText.h); the file's "rtl" is kept in
// rtllanguage.

#include <string>
#include <vector>

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/RtlShaper.h"

namespace engine {
class Canvas;
class Text;
}  // namespace engine

namespace faunix {

class changeLanguage : public engine::Component {
    ENGINE_COMPONENT(changeLanguage)

public:
    static constexpr int firstIndex = 38;

    std::vector<engine::Ref<engine::Text>> textEditObj;
    std::string language;
    bool rtllanguage = false;
    engine::Ref<engine::Canvas> cnvs;  // not read
    engine::TextStyle arabicStyle;     // not read
    float sizebtntools = 0;            // not read

    void start() override;
};

}  // namespace faunix
