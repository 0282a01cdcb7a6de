#pragma once
// The AR menu of the main AR scene: ARMenu with its screen panels and notices, the tools panels,
// the stereo viewer (ARVRCamera on the AR camera and the two eye images), the support pop-up, the
// side bar's toggle, the back key's exit prompt, the loading overlay and the library's way back
// (OpenARMenu, set as the catalogue's openARMenu).
//
// It builds on the catalogue's panels: data.menu 0 (the menu bar, an overlay the stereo view
// hides), 1 and 6 (the library view, closed on the way back), 5 (the info bar, also the AR
// screen's further overlay that the library hides) and 7 (the side bar); so call it after the
// catalogue's interface is built. It fills slot 2, the tools bar, with the AR tools. `animalHolders` are the card animals' holders (each card's
// model root, whose first child is the animal).

#include <vector>

#include "platform/core/Object.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace faunix {
class ARMenu;
class InformationMenu;
class MainDataAnimal;
}  // namespace faunix

faunix::ARMenu& buildArMenu(engine::Scene& scene, engine::GameObject& canvas, faunix::MainDataAnimal& data,
                            engine::GameObject& camera, std::vector<engine::Ref<engine::GameObject>> animalHolders);

// The card animals' holders under the scene's image targets: each target's model root.
std::vector<engine::Ref<engine::GameObject>> cardHolders(const engine::GameObject& imageTargets);

// The library list's click handler on `list` (the catalogue's RectObj): each cell's button calls
// InformationMenu.Click with the cell, and each cell gets a first child "Chosen", the mark that only
// the chosen cell shows.
faunix::InformationMenu& addInformationMenu(engine::GameObject& list, faunix::MainDataAnimal& data);
