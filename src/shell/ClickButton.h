#pragma once
// ClickButton: a button of the language list; OnClick hands its own object to
// MainDataAnimal::current->changelanguageBtn.

#include "platform/core/Actions.h"
#include "platform/core/Component.h"

namespace faunix {

class ClickButton : public engine::Component {
    ENGINE_COMPONENT(ClickButton)

public:
    void OnClick();
};

}  // namespace faunix
