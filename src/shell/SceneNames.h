#pragma once
// The app's scene names, in one place: the scene catalogue registers them (src/app/Scenes.cpp)
// and every component and builder that opens a scene by name uses these. Names only: any folder
// of the app may include this header.

inline constexpr const char* startupSceneName = "Startup";              // build index 0
inline constexpr const char* mainSceneName = "CardBoardPlusNewAnimal";  // build index 1
inline constexpr const char* splashSceneName = "SplashScreen";          // build index 2
inline constexpr const char* loadingFeedingSceneName = "LoadingFeeding";
inline constexpr const char* feedingSceneName = "CardBoardPlusNewAnimalFeeding";
inline constexpr const char* cardboardFeedingSceneName = "CardboardFeeding";
inline constexpr const char* quizSceneName = "animalquiz";
inline constexpr const char* selfieSceneName = "selfiesMode";
inline constexpr const char* hollowSceneName = "Hollowmode";
inline constexpr const char* animalLibrarySceneName = "AnimalLibrary";
inline constexpr const char* spellingSceneName = "SpellingGame";
