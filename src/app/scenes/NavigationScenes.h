#pragma once
// The ways back the AR menu's other scenes share: a placeholder scene's title, the back key to
// scene index 1 (backCardboard), and a back button that opens the scene it leads to after the
// loading panel's 1.5 s. "CardboardFeeding" (openScene 2) is built in FeedingScenes.h on the
// placeholder base, the quiz "animalquiz" (3) in QuizScene.cpp and the selfie scene in
// CaptureScenes.h, with the same ways back; hollow mode "Hollowmode" (openLockSceneObj) in
// HollowScene.cpp, whose back button opens the feeding AR scene at once.

#include "localisation/InterfaceText.h"
#include "shell/SceneNames.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace faunix {
class loadflag;
}

// A scene of its own camera ("Camera"), its title (the interface text titleText), the
// back key and the back button to `backTo`.
void buildPlaceholderScene(engine::Scene& scene, faunix::InterfaceText titleText, const char* backTo);
// The back key and the back button (with its loading panel) on `canvas`, leading to `backTo`.
faunix::loadflag& addWaysBack(engine::Scene& scene, engine::GameObject& canvas, const char* backTo);
// Puts the back button and its loading panel over everything else on `canvas` (call it once the
// screen is built).
void raiseWaysBack(engine::GameObject& canvas);
void buildQuizScene(engine::Scene& scene);
void buildHollowScene(engine::Scene& scene);
