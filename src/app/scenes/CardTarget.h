#pragma once
// One card target of an AR scene, as the scene builders and the downloaded new cards make it:
//
//   target (ImageTarget, ImageTracker, the card's sound)
//     "Model"            the model root
//       MODEL            the animal: model, animator, collider, its looping sound
//       "NamePlate"
//
// The bundle template cardTargetTemplate builds the same from a bundle prefab's data:
// {"target": "Owl", "model": "Owl", "animalName": "Owl", "deck": 1}. "deck" is optional (a card
// of no numbered deck leaves the catalogue's deck alone). Names come from a downloaded file, so
// only plain names are taken (letters, digits, "_" and "-", at most 64): with a bad target the
// object stays an empty shell with no ImageTarget; a bad model shows no animal.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/scenes/MainSceneCatalogue.h"

namespace engine {
class AudioClip;
class BundleTemplates;
class GameObject;
class Resources;
}  // namespace engine

namespace cardtarget {

constexpr const char* cardTargetTemplate = "cardTarget";

// An animated animal under `parent`: its model, animator, collider and its own looping sound.
engine::GameObject& animalModel(engine::GameObject& parent, const std::string& model,
                                std::shared_ptr<engine::AudioClip> sound);

// Fills `target` as a card: its components and the model root below it. `deck` empty: the card
// belongs to no numbered deck.
void buildCardTarget(engine::GameObject& target, const std::string& targetName, const std::string& model,
                     const std::string& animalName, std::optional<int> deck,
                     std::shared_ptr<engine::AudioClip> cardSound, std::shared_ptr<engine::AudioClip> animalSound);

// True for a name a downloaded card may use for its target, model or sound.
bool isPlainName(std::string_view name);

// Registers cardTargetTemplate; the clips come from `resources` ("sounds/card_found",
// "sounds/MODEL") when a copy is made.
void registerCardTargetTemplate(engine::BundleTemplates& templates, const engine::Resources& resources);

}  // namespace cardtarget
