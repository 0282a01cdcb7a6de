/*
 * Fills the scene manager with pairs of a scene name and the function that builds that scene.
 */
#include "app/Scenes.h"

#include "app/scenes/CaptureScenes.h"
#include "app/scenes/FeedingScenes.h"
#include "app/scenes/LanguageScenes.h"
#include "app/scenes/LibraryScene.h"
#include "app/scenes/MainScene.h"
#include "app/scenes/NavigationScenes.h"
#include "app/scenes/SpellingScene.h"
#include "app/scenes/StartupScenes.h"
#include "platform/core/SceneManager.h"

void registerScenes(engine::SceneManager& scenes) {
    // The order of these calls is the build-index order described in the header: the startup scene
    // is 0 and the main scene 1. Inserting a scene in the middle would shift those after it, so
    // add new ones at the end.
    scenes.add(startupSceneName, buildStartupScene);
    scenes.add(mainSceneName, buildMainScene);
    scenes.add(splashSceneName, buildSplashScreen);
    scenes.add(loadingFeedingSceneName, buildLoadingFeedingScene);
    scenes.add(feedingSceneName, buildFeedingScene);
    scenes.add(cardboardFeedingSceneName, buildCardboardFeedingScene);
    scenes.add(quizSceneName, buildQuizScene);
    scenes.add(selfieSceneName, buildSelfieScene);
    scenes.add(hollowSceneName, buildHollowScene);
    scenes.add(animalLibrarySceneName, buildAnimalLibraryScene);
    scenes.add(spellingSceneName, buildSpellingScene);
}
