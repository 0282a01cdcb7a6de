#pragma once
// "LoadingFeeding": the loading screen in front of the feeding AR scene (usingjason): the caution
// notice with its start button, the version, the language's flag (loadflag) and the loading bar.
// "CardBoardPlusNewAnimalFeeding": the AR scene with the feeding card sets; for now its camera and
// an empty screen canvas.

#include "shell/SceneNames.h"

namespace engine {
class Scene;
}

void buildLoadingFeedingScene(engine::Scene& scene);
void buildFeedingScene(engine::Scene& scene);
