#pragma once
// The scenes the AR menu opens, still without their games: "CardboardFeeding" (openScene 2),
// "selfiesMode" (5) and "Hollowmode" (openLockSceneObj). Each shows its title, returns to scene
// index 1 on the back key (backCardboard), and has a back button that opens its way back after
// the loading panel's 1.5 s: the main AR scene, or for the hollow mode the AR scene with the
// feeding card sets. The quiz "animalquiz" (3) has its own builder (QuizScene.cpp) with the same
// ways back.

#include "shell/SceneNames.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace faunix {
class loadflag;
}

// The back key and the back button (with its loading panel) on `canvas`, leading to `backTo`.
faunix::loadflag& addWaysBack(engine::Scene& scene, engine::GameObject& canvas, const char* backTo);

void buildCardboardFeedingScene(engine::Scene& scene);
void buildQuizScene(engine::Scene& scene);
void buildSelfieScene(engine::Scene& scene);
void buildHollowScene(engine::Scene& scene);
