#pragma once
// The start-up scenes:
//   "Startup" (build index 0)  paths, version, one-time clean-ups, permissions, the card image
//                              copies and the caution notice, whose button opens "SplashScreen".
//   "SplashScreen"             copies the tracking datasets, then opens "CardBoardPlusNewAnimal".

namespace engine {
class Scene;
}

inline constexpr const char* startupSceneName = "Startup";
inline constexpr const char* splashSceneName = "SplashScreen";

void buildStartupScene(engine::Scene& scene);
void buildSplashScreen(engine::Scene& scene);
