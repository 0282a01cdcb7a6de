#pragma once
// The start-up scenes:
//   "Startup" (build index 0)  paths, version, one-time clean-ups, permissions, the card image
//                              copies and the caution notice, whose button opens "SplashScreen".
//   "SplashScreen"             copies the tracking datasets, then opens "CardBoardPlusNewAnimal".

#include "shell/SceneNames.h"

namespace engine {
class Scene;
}

void buildStartupScene(engine::Scene& scene);
void buildSplashScreen(engine::Scene& scene);
