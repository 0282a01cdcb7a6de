#pragma once
// The main AR scene, "CardBoardPlusNewAnimal": the card camera view the startup scenes lead to.
//
// buildArScene lays out what every AR scene with the catalogue shares: the AR camera, the hub on
// "Data" with the library models and the screen interface, the voice-over, analytics, the AR menu
// and the library view. `buildCards` adds the scene's card targets (after the interface, before
// the voice-over) and returns their root; the AR menu turns the holders below it.

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {
class AudioClip;
class Engine;
class GameObject;
class Resources;
class Scene;
}  // namespace engine

// Every animal's sound, loaded once and shared by the library models and the cards.
struct ArSounds {
    std::map<std::string, std::shared_ptr<engine::AudioClip>, std::less<>> animal;
    std::shared_ptr<engine::AudioClip> cardFound;

    explicit ArSounds(const engine::Resources& resources);
    // The sound of a catalogue model; empty for an unknown one.
    std::shared_ptr<engine::AudioClip> of(const std::string& model) const;
};

// Points the engine's built-in resources at the assets' "Resources" folder, beside the streaming
// assets, unless a root is set already.
void useBuiltInResources(engine::Engine& engine);

using CardSetBuilder = std::function<engine::GameObject&(engine::Scene&, const ArSounds&)>;

void buildArScene(engine::Scene& scene, const CardSetBuilder& buildCards);
void buildMainScene(engine::Scene& scene);
