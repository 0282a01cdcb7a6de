#pragma once
// Library mode in the main AR scene, and the library's secondary scene.
//
// buildLibraryView: the parts of the main scene's library view on top of the catalogue's panels
// and the AR menu (call it last, once the catalogue, the voice-over and the AR menu are built):
//   - the list (RectObj): its cells in a four-column grid sized from the screen's height
//     (layoutGroupSize), the first 26 being the letters; the marker fills the chosen cell;
//   - the animal view: the models' holder turns and scales by touch and keys (Control3D), the
//     card animals by touch (AnimalControl); the title and description let drags through;
//   - the series buttons start a reading in their series (PlayAudio.PlayAudioAction 0 / 1);
//   - the view's controls (menu[1]): the back control (OpenARMenu.Clickue) and the read-out
//     control (ReadOut: streamAudio asking MakerServiceSettings::readOutUrl);
//   - the second tools panel of the AR menu opens the secondary scene.
//
// buildAnimalLibraryScene: "AnimalLibrary", whose menu (menuBtnAnimal) shows one animal to turn and
// pinch, a tools bar with two tools panels, and the way back to "CardBoardPlusNewAnimal".

#include "shell/SceneNames.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace faunix {
class ARMenu;
class MainDataAnimal;
}  // namespace faunix

void buildLibraryView(engine::GameObject& canvas, faunix::MainDataAnimal& data, faunix::ARMenu& menu);
void buildAnimalLibraryScene(engine::Scene& scene);
