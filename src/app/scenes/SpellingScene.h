#pragma once
// "SpellingGame": the spelling game's screen. The root "Canvas" carries checkSpelling; below it the
// fixed texts (title, instruction, the right and wrong notices, the next button's label and the
// picture's caption: "ui" 28 to 33 of the language file), the stage counter, the flag, the animal's
// picture, the game panel (NotifPanel[3]: the slot row "Row" over the tile tray "Tray", one-row
// grids, and the check, next and restart controls), the result notice with its two contents, the
// final panel with the score and the way back to the AR scene. "Animals3D" holds the 26 animals in
// the order of the language file's names; "Cams" is the camera that shows them.
//
// Templates: the empty slot, the space piece (an item whose first child's text is a space; it
// refuses drops) and the end piece (no item; refuses drops); letter tiles in seven colours (tile
// -> "Face" -> "Letter", a CanvasGroup and dragHendeler on the tile).

#include "shell/SceneNames.h"

namespace engine {
class Scene;
}

void buildSpellingScene(engine::Scene& scene);
