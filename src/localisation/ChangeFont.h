#pragma once
// ChangeFont: a label that only follows the language's font, each time it is enabled (OnChange):
// Thai takes Fdefault[1] at _fontSize, every other language Fdefault[0] at _fontDefSize. The
// language is the stored "Language" ("english" when empty).

#include <string>
#include <vector>

#include "platform/core/Actions.h"
#include "platform/core/Component.h"

namespace faunix {

class ChangeFont : public engine::Component {
    ENGINE_COMPONENT(ChangeFont)

public:
    std::string _CurentLanguage;
    int _fontSize = 14;                 // size with the Thai font
    int _fontDefSize = 14;              // size with the default font
    std::vector<std::string> Fdefault;  // [0] the default font, [1] the Thai font

    void onEnable() override { OnChange(); }
    void OnChange();
};

}  // namespace faunix
