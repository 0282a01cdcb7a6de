#pragma once
// The feeding game's scenes.
//
// "CardBoardPlusNewAnimalFeeding" (reached through the loading screen "LoadingFeeding"): the AR
// scene of the main scene's builders (hub, interface, AR menu, voice-over) with the feeding set:
// the registry MainData on "MainControl"; under "ImageTargets" a feeding card for each letter
// animal (named like the animal: "Lion") with its targetDetector, the herd card "Herd" (horse,
// yak and zebra on one card), the nine food cards ("Banana", "Flower", "Mouse", "Mosquito",
// "Meat", "Leaf", "Carrot", "Grass", "Banana2"), the showcase cards (ShowcaseCards.h); and under
// "Chase" a chaser among obstacles.
//
// "CardboardFeeding" (ARMenu.openScene(2)): the variant set on a lean hub: MainDataModuleJapan on
// "main_edu", cards "EduMonkey", "EduRabbit", "EduCow" (ImageTrackerFeedingCustom with their
// classAnimal, targetDetectors, AnimalsAI) and their food cards "EduBanana", "EduCarrot",
// "EduGrass"; the back key and the back button return to the main AR scene.
//
// Cards lie at fixed places on a table (y = 0): letter animals in a row along x, 12 units apart;
// each food card a few units in front (+z) of an animal that eats it.
//
// Layout of an animal card: target -> "Model" (home point) -> [0] the mover (feeding behaviour,
// AnimalControl, the animal's sound) -> [0] "Body" (animator, forward sensor, renderer, collider
// tagged "animal"; turned to face the mover's backward axis); the home point's child 1 is the
// target marker "Target".

namespace engine {
class Scene;
}

void buildFeedingScene(engine::Scene& scene);
void buildCardboardFeedingScene(engine::Scene& scene);
