#pragma once
// "LoadingFeeding": the loading screen in front of the feeding AR scene (usingjason): the caution
// notice with its start button, the version, the language's flag (loadflag) and the loading bar.
// The loading screen also fetches the maker's store link (GetMyIp, stored under "link_store").
// The AR menu's feeding-cards button opens it.
// It opens "CardBoardPlusNewAnimalFeeding", the AR scene with the feeding card sets
// (FeedingScenes.h).

#include "shell/SceneNames.h"

#include <string>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace faunix {
class GetMyIp;
}

void buildLoadingFeedingScene(engine::Scene& scene);
// The store-link fetch (GetMyIp with its LoadHandlingData) on a new root "StoreLink"; an empty
// address fetches nothing.
faunix::GetMyIp& addStoreLink(engine::Scene& scene, std::string address);
