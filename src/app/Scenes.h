#pragma once
// The scene catalogue of the build, in build-index order:
//   0  "Startup"                 the first scene (paths, clean-ups, permissions, image copies,
//                                caution notice)
//   1  "CardBoardPlusNewAnimal"  the main AR scene. Index 1 is where the back key of the cardboard
//                                viewer returns, so it is the main AR scene rather than a start-up
//                                scene that would copy and wait again.
//   2  "SplashScreen"            copies the tracking datasets and opens the main AR scene

namespace engine {
class SceneManager;
}

void registerScenes(engine::SceneManager& scenes);
