/*
 * Builds one card as a tree of objects: the card target with its tracker and sound, and below it a
 * model root with the animal and its name plate. Scene code calls buildCardTarget with ready
 * values. The bundle template reads the same values from JSON, filters them and ends in the same
 * call, so both routes give the same layout. animalModel can also be used alone and leaves its
 * sound looping.
 */
#include "app/scenes/CardTarget.h"

#include <utility>

#include "platform/ar/ImageTargetTracker.h"
#include "platform/core/AssetBundle.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/io/Json.h"
#include "platform/media/AudioSource.h"
#include "platform/world/Animator.h"
#include "platform/world/Collider.h"
#include "platform/world/Renderer.h"
#include "tracking/ImageTracker.h"

namespace cardtarget {

using engine::GameObject;

namespace {

// One bool drives both directions: setting "walk" leaves idle and clearing it returns, so there is
// no separate idle flag to keep in step.
engine::AnimatorController animalController(const std::string& model) {
    engine::AnimatorController controller;
    controller.name = model;
    controller.addBool("walk").addState("idle", 2.0f).addState("walk", 1.0f);
    controller.addTransition("idle", "walk").whenTrue("walk");
    controller.addTransition("walk", "idle").whenFalse("walk");
    return controller;
}

}  // namespace

GameObject& animalModel(GameObject& parent, const std::string& model, std::shared_ptr<engine::AudioClip> sound) {
    GameObject& animal = parent.createChild(model);
    animal.addComponent<engine::SkinnedMeshRenderer>().mesh = model;
    animal.addComponent<engine::Animator>().controller = animalController(model);
    animal.addComponent<engine::BoxCollider>();
    auto& source = animal.addComponent<engine::AudioSource>();
    source.clip = std::move(sound);
    source.loop = true;
    return animal;
}

void buildCardTarget(GameObject& target, const std::string& targetName, const std::string& model,
                     const std::string& animalName, std::optional<int> deck,
                     std::shared_ptr<engine::AudioClip> cardSound, std::shared_ptr<engine::AudioClip> animalSound) {
    target.addComponent<engine::ImageTarget>().targetName = targetName;
    auto& tracker = target.addComponent<faunix::ImageTracker>();
    tracker.animalName = animalName;
    // An empty deck gives typeCard false and typedeck 0, while deck 0 gives true and 0, so
    // typedeck alone cannot tell the two apart.
    tracker.typeCard = deck.has_value();
    tracker.typedeck = deck.value_or(0);
    target.addComponent<engine::AudioSource>().clip = std::move(cardSound);

    GameObject& root = target.createChild("Model");
    // With an empty model the root still gets its name plate, and animalSound goes unused.
    if (!model.empty()) {
        GameObject& animal = animalModel(root, model, std::move(animalSound));
        animal.getComponent<engine::AudioSource>()->loop = false;  // the queued sounds set it looping
    }
    GameObject& plate = root.createChild("NamePlate");
    plate.transform().setLocalPosition({0, 0, -0.6f});
    plate.addComponent<engine::MeshRenderer>().mesh = "NamePlate";
}

// The explicit ASCII ranges leave out dots and slashes, so a name that passes adds no folder step
// to the "sounds/" path built below.
bool isPlainName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    for (const char c : name) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!plain) return false;
    }
    return true;
}

void registerCardTargetTemplate(engine::BundleTemplates& templates, const engine::Resources& resources) {
    // The lambda holds a reference to resources, which must therefore outlive the registered
    // template.
    templates.add(cardTargetTemplate, [&resources](GameObject& root, const engine::Json& data) {
        const std::string target = data["target"].asString();
        if (!isPlainName(target)) return;
        std::string model = data["model"].asString();
        if (!isPlainName(model)) model.clear();
        const std::string animalName = data["animalName"].isString() ? data["animalName"].asString() : target;
        std::optional<int> deck;
        // A deck outside 0 to 3, such as 4, counts as no deck.
        if (data["deck"].isNumber() && data["deck"].asInt() >= 0 && data["deck"].asInt() <= 3)
            deck = data["deck"].asInt();
        buildCardTarget(root, target, model, animalName, deck, resources.loadAudioClip("sounds/card_found"),
                        model.empty() ? nullptr : resources.loadAudioClip("sounds/" + model));
    });
}

}  // namespace cardtarget
