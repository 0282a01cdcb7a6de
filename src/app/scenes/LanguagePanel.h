#pragma once
// The language panel of the main AR scene and the interface labels that follow the language.
//
// buildLanguagePanel(canvas, data) builds under `canvas`:
//   LanguageMenuButton   the menu's language button, showing the current flag (data.flagbtn); a
//                        tap builds the list once (changelanguagebtn.LoadDataFlag), puts the
//                        marker back on the current language (checkLanguage) and opens the panel
//   Flag/Picture         the current language's flag (data.flag; child 0 is the picture)
//   LanguagePanel        data.menu[4] (the scene's own slot-4 panel when there is one, else a new
//                        child of canvas), closed at start: Title, ListLanguage (the buttons, one per
//                        language of "listlanguage", each named after its language with children
//                        Label, Flag and Badge), PosLanguage (the marker), ConfirmButton
//                        (confirmlanguageBtn) and CancelButton (resetPosLanguage of the panel)
// and adds changelanguagebtn to data's object. It also gives data the right-to-left shaper of the
// engine for its titles and descriptions. Call it after data.menu has its slots (it sets slot 4,
// growing the list when it is shorter).

#include <string>

#include "localisation/InterfaceText.h"

namespace engine {
class GameObject;
}

namespace faunix {
class MainDataAnimal;
class ChangeFont;
class TextUI;
}  // namespace faunix

void buildLanguagePanel(engine::GameObject& canvas, faunix::MainDataAnimal& data);

// Makes `label` (an object with a Text) an interface text: entry "menu " + idx of the language's
// interface texts, with the default and the Thai font at the given size.
faunix::TextUI& addInterfaceText(engine::GameObject& label, faunix::InterfaceText text, int fontSize = 24);

// Makes `label` (an object with a Text whose words come from the language's data, not from the
// interface texts) follow the language's font each time it is shown: the Thai font for Thai, the
// default font otherwise, at the given size.
faunix::ChangeFont& addFontSwitch(engine::GameObject& label, int fontSize);
