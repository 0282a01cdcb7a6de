/*
 * Passes a button press on to the current MainDataAnimal, with the pressed object as argument.
 */
#include "shell/ClickButton.h"

#include "catalogue/MainDataAnimal.h"
#include "platform/core/GameObject.h"

namespace faunix {

ENGINE_ACTIONS(ClickButton, OnClick)

void ClickButton::OnClick() {
    MainDataAnimal::current->changelanguageBtn(engine::Ref<engine::GameObject>(gameObject()));
}

}  // namespace faunix
