/*
 * Builds the product showcase and the two cards that bring it up, in two phases. buildShowcase
 * hangs a hidden carousel with its own screen under the AR camera, creates the cards under
 * `targets` and gives both the same showcase. connectShowcase then links them to the capture bar
 * and the scanning instructions, so it must run after buildShowcase and once those parts of the
 * canvas exist.
 */
#include "app/scenes/ShowcaseCards.h"

#include <array>
#include <stdexcept>
#include <string>

#include "app/scenes/InterfaceBuilders.h"
#include "catalogue/ProductStore.h"
#include "games/feeding/ImageTrackerShowcase.h"
#include "games/feeding/MainData.h"
#include "interaction/ActionAnim.h"
#include "interaction/pinchzoomrotate.h"
#include "platform/ar/ImageTargetTracker.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/world/Animator.h"
#include "platform/world/Collider.h"
#include "platform/world/Renderer.h"
#include "tracking/aktifObject.h"
#include "tracking/onenabledependency.h"

namespace {

using namespace builders;

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// The mascot of each product of the store, in the store's order.
constexpr std::array<const char*, faunix::ProductStore::productCount> productModels{"Lion", "Elephant", "Kangaroo",
                                                                                    "Monkey", "Zebra"};

// Two animations cycled by taps: "anim" picks one, "action" plays it; each goes back to idle.
engine::AnimatorController showcaseController(const std::string& model) {
    // Both conditions must hold for an action to start: "anim" alone changes nothing, and "action"
    // with "anim" at 1 leads from idle to action1. An action has no transition to the other one,
    // so the way between them goes through idle.
    engine::AnimatorController c;
    c.name = model;
    c.addInteger("anim").addTrigger("action");
    c.addState("idle", 2.0f).addState("action0", 1.0f, false).addState("action1", 1.0f, false);
    c.addTransition("idle", "action0").whenTrigger("action").whenEquals("anim", 0);
    c.addTransition("idle", "action1").whenTrigger("action").whenEquals("anim", 1);
    for (const char* done : {"action0", "action1"}) c.addTransition(done, "idle").afterExitTime(1);
    return c;
}

engine::Prefab productModel(const std::string& model) {
    // The prefab only stores this function, so `model` is captured by value to outlive the call
    // that made it.
    return engine::Prefab{model, [model](GameObject& root) {
                              root.addComponent<engine::SkinnedMeshRenderer>().mesh = model;
                              root.addComponent<engine::BoxCollider>().size = {1.5f, 1.5f, 1.5f};
                              auto& animator = root.addComponent<engine::Animator>();
                              animator.controller = showcaseController(model);
                              auto& action = root.addComponent<faunix::ActionAnim>();
                              action.anim = animator;
                              // Matches the two action states of showcaseController, reached with
                              // "anim" 0 and 1; change them together.
                              action.AnimationLength = 2;
                          }};
}

GameObject& buildShowcaseObject(engine::Scene& scene) {
    const engine::Resources& resources = scene.engine().service<engine::Resources>();
    // The "ARCamera" root must have been built before this, as the result is used without a check.
    GameObject& camera = *scene.findRoot("ARCamera");
    GameObject& showcase = camera.createChild("Showcase");
    auto& carousel = showcase.addComponent<faunix::pinchzoomrotate>();
    GameObject& holder = showcase.createChild("Holder");
    holder.transform().setLocalPosition({0, -0.5f, 4});
    // The same holder serves as parent and as the edited object, half a unit below the camera's
    // axis and 4 in front of it.
    carousel.ParentObject = holder;
    carousel.objEdit = holder;
    // Each pass adds one entry to all four lists, so an index means the same product in each: 2 is
    // the kangaroo in every one. productModels needs a name for every product in productCount,
    // since a missing one would be a null pointer here.
    for (const char* model : productModels) {
        carousel.ObjectCreate.push_back(productModel(model));
        carousel.titleImage.push_back(resources.loadSprite(std::string("QuizImage/") + model));
        carousel.buttonImage.push_back(resources.loadSprite("icons/shop"));
        carousel.istapavailables.push_back(true);
    }

    GameObject& screen = showcase.createChild("Screen");
    screen.addComponent<engine::RectTransform>();
    // Sorts this canvas above those left at a lower order.
    screen.addComponent<engine::Canvas>().sortingOrder = 1;
    GameObject& title = uiObject(screen, "Title", {.5f, 1}, {.5f, 1}, {0, -150}, {240, 240});
    carousel.titleHeader = title.addComponent<engine::Image>();
    carousel.titleHeader->raycastTarget = false;
    // The button starts with an empty face; the carousel is given its image below, next to the
    // shop icons already listed in buttonImage.
    GameObject& store = faceButton(screen, "StoreButton", Face{}, {.5f, 0}, {0, 120}, {120, 120}, carousel, "OpenLink");
    carousel.btnLink = *store.getComponent<engine::Image>();
    GameObject& tap = uiObject(screen, "TapHint", {.5f, .5f}, {.5f, .5f}, {0, -260}, {96, 96});
    tap.addComponent<engine::Image>().raycastTarget = false;
    showFace(tap, iconFace("tap"));
    tap.addComponent<faunix::aktifObject>();  // a passing hint, each time a product offers it
    carousel.UITap = tap;
    faceButton(screen, "PreviousButton", iconFace("previous"), {0, .5f}, {120, 0}, {120, 120}, carousel, "PrevObject");
    faceButton(screen, "NextButton", iconFace("next"), {1, .5f}, {-120, 0}, {120, 120}, carousel, "NextObject");

    // Hidden only after everything is wired, so the scene starts without the showcase.
    showcase.setActive(false);
    return showcase;
}

// A showcase card: target -> "Model" (holding `stand` when given) with the card's renderer.
faunix::ImageTrackerShowcase& showcaseCard(GameObject& targets, const std::string& name, Vector3 at,
                                           const char* stand) {
    // The object's name is also the name of the image target it tracks, so renaming a card here
    // breaks its match with the dataset. The tracker goes on the target itself, not on "Model".
    GameObject& target = targets.createChild(name);
    target.transform().setLocalPosition(at);
    target.addComponent<engine::ImageTarget>().targetName = name;
    GameObject& root = target.createChild("Model");
    if (stand) root.createChild(name + "Stand").addComponent<engine::MeshRenderer>().mesh = stand;
    return target.addComponent<faunix::ImageTrackerShowcase>();
}

}  // namespace

void buildShowcase(engine::Scene& scene, GameObject& targets) {
    GameObject& showcase = buildShowcaseObject(scene);
    // Its list of objects stays empty until connectShowcase fills it.
    showcase.addComponent<faunix::onenabledependency>();
    auto& product = showcaseCard(targets, "Showcase", {-150, 0, 20}, "NamePlate");
    auto& leaf = showcaseCard(targets, "ShowcaseLeaf", {-73, 0, 8}, "Leaf");
    // Only the leaf card is marked as food; the product card keeps the tracker's default type and
    // position.
    leaf.typeObject = faunix::FeedingEnums::food;
    leaf.objectPos = faunix::FeedingEnums::leaf;
    for (faunix::ImageTrackerShowcase* card : {&product, &leaf}) card->showase = showcase;
}

void connectShowcase(engine::Scene& scene) {
    // Looks up a part by its path and stops the build with that path in the message when it is
    // absent, so a renamed object shows up at once instead of as a null reference later.
    auto part = [&scene](const char* path) -> GameObject& {
        GameObject* object = scene.find(path);
        if (!object) throw std::runtime_error(std::string("the showcase needs ") + path);
        return *object;
    };
    GameObject& captureBar = part("Canvas/CaptureBar");
    // Finds the cards by component rather than by name, so a further showcase card under
    // "ImageTargets" gets the capture bar without a change here.
    for (auto* card : part("ImageTargets").getComponentsInChildren<faunix::ImageTrackerShowcase>(true))
        card->grupCapture = captureBar;
    // The showcase's screen covers the scanning instructions.
    part("ARCamera/Showcase").getComponent<faunix::onenabledependency>()->obj = {
        engine::Ref<GameObject>(part("Canvas/AROverlay/Instructions"))};
}
