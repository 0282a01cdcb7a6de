#pragma once
// The main AR scene, "CardBoardPlusNewAnimal": the card camera view the startup scenes lead to.

namespace engine {
class Scene;
}

void buildMainScene(engine::Scene& scene);
