#pragma once
// The scenes the AR menu opens, still without their games: "animalquiz" (openScene 3) and
// "Hollowmode" (openLockSceneObj). Each shows its title, returns to scene
// index 1 on the back key (backCardboard), and has a back button that opens its way back after the
// loading panel's 1.5 s: the main AR scene, or for the hollow mode the AR scene with the feeding
// card sets. "CardboardFeeding" (openScene 2) is built in FeedingScenes.h on the same base.

#include "shell/SceneNames.h"

namespace engine {
class Scene;
}

// A scene of its own camera ("Camera"), its title, the back key and the back button to `backTo`.
void buildPlaceholderScene(engine::Scene& scene, const char* title, const char* backTo);
void buildQuizScene(engine::Scene& scene);
void buildHollowScene(engine::Scene& scene);
