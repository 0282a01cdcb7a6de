/*
 * Builds two AR feeding scenes, in which animal cards are paired with the food cards that suit
 * them, from one set of helpers. In both scenes the food is made first and stored in a registry
 * under its slot, because each animal card's detector is handed its food object while the card is
 * being built. The helpers are templates, so the main scene and the variant share one object
 * layout but plug in their own tracker, behaviour, sensor and detector classes. Later steps reach
 * into that layout by child position, so the order in which children are created matters.
 */
#include "app/scenes/FeedingScenes.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/scenes/InterfaceBuilders.h"
#include "app/scenes/MainScene.h"
#include "app/scenes/MainSceneCatalogue.h"
#include "app/scenes/NavigationScenes.h"
#include "app/scenes/ShowcaseCards.h"
#include "catalogue/MainDataAnimal.h"
#include "games/feeding/AnimalsAI.h"
#include "games/feeding/BananaController.h"
#include "games/feeding/EnemyAI.h"
#include "games/feeding/ImageTrackerFeeding.h"
#include "games/feeding/MainData.h"
#include "games/feeding/MosquitosControl.h"
#include "games/feeding/frogAction.h"
#include "games/feeding/raycastModule.h"
#include "games/feeding/targetDetector.h"
#include "interaction/AnimalControl.h"
#include "platform/ar/ImageTargetTracker.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/world/Animator.h"
#include "platform/world/Camera.h"
#include "platform/world/Collider.h"
#include "platform/world/Renderer.h"
#include "tracking/MainScript.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using faunix::FeedingEnums;

// The distance along x between neighbouring animal cards, used by both scenes.
constexpr float cardSpacing = 12;
constexpr float walkSpeed = 3;
constexpr float turnRate = 4;

// ---- animators ---------------------------------------------------------------------------------

void postureParameters(engine::AnimatorController& c) { c.addBool("idle").addBool("walk").addBool("eat"); }

// idle, walk and eat, each reached from the others by its bool.
engine::AnimatorController plainController(const std::string& name) {
    engine::AnimatorController c;
    c.name = name;
    postureParameters(c);
    c.addState("idle", 2.0f).addState("walk", 1.0f).addState("eat", 1.5f);
    // Links every state to the two others, six transitions in all. The std::string makes the test
    // compare the text, not the two pointers.
    for (const char* from : {"idle", "walk", "eat"})
        for (const char* to : {"idle", "walk", "eat"})
            if (std::string(from) != to) c.addTransition(from, to).whenTrue(to);
    return c;
}

// The frog sits ("diam"), hops while "walk" is on ("hop", then it lands on "ground" and hops again),
// snaps at its prey while "eat" is on ("makan", then "diam1"). Every state but "hop" is a waiting
// state of the feeding behaviour; each ends as soon as "walk" is on.
engine::AnimatorController frogController() {
    engine::AnimatorController c;
    c.name = "Frog";
    postureParameters(c);
    c.addInteger("mosquito");
    c.defaultState = "diam";
    c.addState("diam", 2.0f).addState("hop", 0.5f, false).addState("ground", 0.2f, false);
    c.addState("makan", 0.6f, false).addState("diam1", 0.8f, false);
    // The three waiting states share the same ways out to "hop" and "makan", so a new waiting
    // state belongs in this list as well as in the addState calls.
    for (const char* waiting : {"diam", "ground", "diam1"}) {
        c.addTransition(waiting, "hop").whenTrue("walk");
        c.addTransition(waiting, "makan").whenTrue("eat");
    }
    c.addTransition("ground", "diam").whenTrue("idle");
    c.addTransition("diam1", "diam").whenTrue("idle");
    // "hop" has no bool among its exits: clearing "walk" in mid-air lets the jump finish, and only
    // "ground" then chooses between another hop, a snap and sitting down.
    c.addTransition("hop", "ground").afterExitTime(1);
    // The snap also plays to its end before any bool counts. If "eat" is still on in "diam1", the
    // frog snaps again, so the two states alternate for as long as it is fed.
    c.addTransition("makan", "diam1").afterExitTime(1);
    return c;
}

// The monkey picks a banana ("diam_ambil_pisang") and eats it ("makan_pisang") while "eat" is on.
engine::AnimatorController monkeyController() {
    engine::AnimatorController c;
    c.name = "Monkey";
    postureParameters(c);
    c.addState("idle", 2.0f).addState("walk", 1.0f);
    c.addState("diam_ambil_pisang", 0.8f, false).addState("makan_pisang", 2.0f, false);
    c.addTransition("idle", "walk").whenTrue("walk");
    // Walking ends when "idle" is set, not when "walk" is cleared. A script that only clears
    // "walk" leaves the monkey walking.
    c.addTransition("walk", "idle").whenTrue("idle");
    for (const char* from : {"idle", "walk"}) c.addTransition(from, "diam_ambil_pisang").whenTrue("eat");
    // Needs both the end of the picking clip and "eat" still on. If "eat" goes off during the
    // pick, the monkey does not start the banana and leaves through "walk" or "idle" below.
    c.addTransition("diam_ambil_pisang", "makan_pisang").afterExitTime(1).whenTrue("eat");
    c.addTransition("diam_ambil_pisang", "walk").whenTrue("walk");
    c.addTransition("diam_ambil_pisang", "idle").whenTrue("idle");
    // Eating returns to picking without any condition, so a started banana is finished, and the
    // picking state then decides whether to take another, walk or idle.
    c.addTransition("makan_pisang", "diam_ambil_pisang").afterExitTime(1);
    return c;
}

// A single state with no parameters or transitions: nothing in the controller leads out of "peel"
// or back to its start.
engine::AnimatorController peelController() {
    engine::AnimatorController c;
    c.name = "Banana";
    c.addState("peel", 0.5f, false);
    return c;
}

// ---- cards -------------------------------------------------------------------------------------

GameObject& cardTarget(GameObject& parent, const std::string& name, Vector3 at) {
    // The name serves both as the child's name and as the image target's name, so renaming a card
    // also changes which image it stands for and breaks lookups with findChild.
    GameObject& target = parent.createChild(name);
    target.transform().setLocalPosition(at);
    target.addComponent<engine::ImageTarget>().targetName = name;
    return target;
}

GameObject& mesh(GameObject& parent, const std::string& name, const std::string& model) {
    GameObject& object = parent.createChild(name);
    object.addComponent<engine::MeshRenderer>().mesh = model;
    return object;
}

// A food card: target -> "Model" -> the food (tagged "food"), drawn with the model of the food's
// name (the card's name unless given). No sound of its own.
template <class Tracker>
GameObject& foodCard(GameObject& parent, const std::string& name, int slot, Vector3 at, const std::string& model = {}) {
    // Returns the food object, not the card. The registry and the detectors want the food itself,
    // and a caller that needs the card climbs two parents, through "Model" to the target.
    GameObject& target = cardTarget(parent, name, at);
    auto& tracker = target.addComponent<Tracker>();
    tracker.typeObject = FeedingEnums::food;
    tracker.objectPos = slot;
    // Card and model names may differ: card "EduBanana" with model "Banana" gives an object
    // "EduBananaFood" drawn as "Banana". Without a model, the card's name is used for both.
    GameObject& food = mesh(target.createChild("Model"), name + "Food", model.empty() ? name : model);
    food.setTag("food");
    food.addComponent<engine::BoxCollider>();
    return food;
}

// The mosquito card: target -> "Swarm" (hidden until the card is found) -> six mosquitoes circling
// 3 units around the swarm's centre. Returns the swarm (the frog's food object).
GameObject& mosquitoCard(GameObject& parent, Vector3 at, std::vector<engine::Ref<GameObject>>& mosquitoes) {
    GameObject& target = cardTarget(parent, "Mosquito", at);
    auto& tracker = target.addComponent<faunix::ImageTrackerFeeding>();
    tracker.typeObject = FeedingEnums::food;
    tracker.objectPos = FeedingEnums::mosquito;
    GameObject& swarm = target.createChild("Swarm");
    auto& control = swarm.addComponent<faunix::MosquitosControl>();
    swarm.addComponent<faunix::SwarmFlight>().degreesPerSecond = 90;
    constexpr int count = 6;
    for (int i = 0; i < count; ++i) {
        // Spaces the six evenly, 60 degrees apart: number 0 sits at (0, 0.5, 3), number 1 at about
        // (2.6, 0.5, 1.5) and number 3 opposite the first at (0, 0.5, -3).
        const float angle = 2 * engine::mathf::pi * static_cast<float>(i) / count;
        GameObject& m = mesh(swarm, "Mosquito" + std::to_string(i), "Mosquito");
        m.transform().setLocalPosition({3 * std::sin(angle), 0.5f, 3 * std::cos(angle)});
        m.setTag("mosquito");
        m.addComponent<engine::SphereCollider>().radius = 0.3f;
        // Each mosquito goes into two lists, the swarm control's and the caller's, which later
        // becomes the frog's. Both refer to the same objects in the same order.
        control._MosquitosObj.emplace_back(m);
        mosquitoes.emplace_back(m);
    }
    swarm.setActive(false);
    return swarm;
}

// model picks the mesh and the sound, while animalType is the number given to the behaviour and
// the one that selects the frog's or the monkey's special animator. The two must describe the same
// animal.
struct AnimalSpec {
    std::string model;
    int animalType;
};

// One animal on a home point: the mover with its behaviour, its body and the target marker.
template <class Behaviour, class Sensor>
GameObject& feedingAnimal(GameObject& home, const AnimalSpec& animal, const ArSounds& sounds) {
    // The mover carries the behaviour, the sound and the control, while the child "Body" carries
    // what is seen and hit. Scripts that need the mesh, collider or animator must look on the
    // body.
    GameObject& mover = home.createChild(animal.model);
    auto& behaviour = mover.addComponent<Behaviour>();
    behaviour.animalType = animal.animalType;
    behaviour.speed = walkSpeed;
    behaviour.rotationSpeed = turnRate;
    mover.addComponent<faunix::AnimalControl>();
    mover.addComponent<engine::AudioSource>().clip = sounds.of(animal.model);

    GameObject& body = mover.createChild("Body");
    body.transform().setLocalEulerAngles({0, 180, 0});
    body.setTag("animal");
    body.addComponent<engine::SkinnedMeshRenderer>().mesh = animal.model;
    body.addComponent<engine::BoxCollider>().size = {1.5f, 1.5f, 1.5f};
    const bool frog = animal.animalType == FeedingEnums::frog;
    const bool monkey = animal.animalType == FeedingEnums::monkey;
    body.addComponent<engine::Animator>().controller = frog ? frogController()
        : monkey                                            ? monkeyController()
                                                            : plainController(animal.model);
    body.addComponent<Sensor>();
    // The marker hangs on the home point beside the mover, so it does not travel with the animal.
    // It is created after the mover because body() takes the home's first child to be the mover.
    home.createChild("Target");
    return mover;
}

// The monkey's bananas: one in its hand (tagged "banana", shown by animation events) and the peel
// that plays as it eats.
void monkeyBananas(GameObject& body) {
    // Expects the animal's body, not its mover or card. The hand banana and the peel become
    // children of the body and so move with it, and the controller is given the peel only.
    auto& bananas = body.addComponent<faunix::BananaController>();
    mesh(body, "HandBanana", "Banana").setTag("banana");
    GameObject& peel = mesh(body, "Peel", "BananaPeel");
    peel.addComponent<engine::Animator>().controller = peelController();
    peel.setActive(false);
    bananas.banana = peel;
}

// The frog's catch: a trigger volume of 2.5 units on its body.
void frogCatch(GameObject& body, const std::vector<engine::Ref<GameObject>>& mosquitoes) {
    // The body already has the box collider from feedingAnimal, so this sphere is a second
    // collider on the same object, and only the sphere is a trigger.
    auto& volume = body.addComponent<engine::SphereCollider>();
    volume.isTrigger = true;
    volume.radius = 2.5f;
    auto& action = body.addComponent<faunix::frogAction>();
    action.mosquito = mosquitoes;
    // Relies on feedingAnimal having put the animator on this body already, so this must run after
    // the card is built.
    action.anim = body.getComponent<engine::Animator>();
}

// An animal card: the layout above, the card's sound, and its food detector.
template <class Tracker, class Behaviour, class Sensor, class Detector>
GameObject& animalCard(GameObject& parent, const std::string& name, Vector3 at, const std::vector<AnimalSpec>& herd,
                       GameObject* food, const ArSounds& sounds) {
    GameObject& target = cardTarget(parent, name, at);
    target.addComponent<Tracker>().typeObject = FeedingEnums::animal;
    target.addComponent<engine::AudioSource>().clip = sounds.cardFound;
    for (std::size_t i = 0; i < herd.size(); ++i) {
        GameObject& home = target.createChild(i == 0 ? "Model" : "Home" + std::to_string(i));
        // Centres the herd on the card, 3 units apart: three animals stand at x = -3, 0 and 3, and
        // a single one at 0.
        home.transform().setLocalPosition(
            {(static_cast<float>(i) - static_cast<float>(herd.size() - 1) / 2) * 3, 0, 0});
        feedingAnimal<Behaviour, Sensor>(home, herd[i], sounds);
    }
    auto& detector = target.addComponent<Detector>();
    // The detector's type depends on the size of the herd alone: 1 for a single animal, 0 for
    // several.
    detector.animalType = herd.size() == 1 ? 1 : 0;
    // An animal with no food passes null, and its detector keeps an unset target.
    if (food) detector._targetFood = *food;
    return target;
}

// Goes from the card to its first home, that home's mover and the mover's "Body". It holds only
// for cards from animalCard, and on a herd card it gives the first animal's body.
GameObject& body(GameObject& card) { return card.child(0).child(0).child(0); }

// ---- the main feeding scene --------------------------------------------------------------------

struct FoodPlace {
    // One row of the food table: which card to make, the registry slot it fills, and the animal
    // whose column it shares, moved sideways by dx.
    const char* card;
    int slot;
    int beside;  // the animal the card lies in front of
    float dx;
};

GameObject& buildFeedingCards(engine::Scene& scene, const ArSounds& sounds) {
    auto& registry = scene.createObject("MainControl").addComponent<faunix::MainData>();
    // The slots are written by index below, not appended, so the list needs its full size first.
    registry.foodObj.resize(FeedingEnums::foodCount);
    GameObject& targets = scene.createObject("ImageTargets");
    auto& cards = targets.addComponent<faunix::MainScript>();
    // Centres the letters around x = 0: letter 0 lies at -150, letters 12 and 13 at -6 and 6, and
    // letter 25 at 150.
    auto row = [](int letter) { return (static_cast<float>(letter) - 12.5f) * cardSpacing; };

    const FoodPlace places[] = {
        {"Banana", FeedingEnums::banana, FeedingEnums::monkey, 0},
        {"Flower", FeedingEnums::flower, FeedingEnums::queenBee, 0},
        {"Mouse", FeedingEnums::mouse, FeedingEnums::snake, 0},
        {"Meat", FeedingEnums::meat, FeedingEnums::lion, 0},
        {"Leaf", FeedingEnums::leaf, FeedingEnums::giraffe, 0},
        {"Carrot", FeedingEnums::carrot, FeedingEnums::rabbit, 0},
        {"Grass", FeedingEnums::grass, FeedingEnums::cow, 0},
        {"Banana2", FeedingEnums::banana2, FeedingEnums::monkey, 5},
    };
    // The food lies 8 units along z from its animal. "Banana2" shares the monkey's column with
    // "Banana" and is kept apart from it by its dx of 5.
    for (const FoodPlace& p : places)
        registry.foodObj[static_cast<std::size_t>(p.slot)] =
            foodCard<faunix::ImageTrackerFeeding>(targets, p.card, p.slot, {row(p.beside) + p.dx, 0, 8});
    std::vector<engine::Ref<GameObject>> mosquitoes;
    // Made outside the table because its food is a whole swarm, and because the frog needs the
    // list of mosquitoes that this call fills.
    registry.foodObj[FeedingEnums::mosquito] = mosquitoCard(targets, {row(FeedingEnums::frog), 0, 8}, mosquitoes);

    const auto& animals = mainscene::catalogueAnimals();
    for (int letter = 0; letter < FeedingEnums::animalCount; ++letter) {
        const std::string& model = animals[static_cast<std::size_t>(letter)].name;
        // The letter is at once the catalogue index, the animal type and the key to the diet, so
        // the catalogue's order must agree with the FeedingEnums animal values. A letter without a
        // diet gets a null food.
        const auto diet = faunix::FeedingAnimal::dietOf(letter);
        GameObject* food = diet ? registry.foodObj[static_cast<std::size_t>(diet->food)].get() : nullptr;
        GameObject& card =
            animalCard<faunix::ImageTrackerFeeding, faunix::AnimalsAI3, faunix::raycastObj, faunix::targetDetector>(
                targets, model, {row(letter), 0, 0}, {{model, letter}}, food, sounds);
        auto& tracker = *card.getComponent<faunix::ImageTrackerFeeding>();
        tracker.animalName = animals[static_cast<std::size_t>(letter)].title;
        tracker.typeCard = true;
        tracker.typedeck = 1;
        if (letter == FeedingEnums::monkey) monkeyBananas(body(card));
        // The frog and its prey are tied in both directions: the frog gets the mosquitoes, and the
        // mosquito card's tracker gets the frog's animator. Both the swarm and the frog's card
        // must exist by now.
        if (letter == FeedingEnums::frog) {
            frogCatch(body(card), mosquitoes);
            targets.findChild("Mosquito")->getComponent<faunix::ImageTrackerFeeding>()->anim =
                body(card).getComponent<engine::Animator>();
        }
        // Cards are added in letter order, so the index in this list equals the letter. The herd
        // card below is left out of it.
        cards._AnimalObject.emplace_back(card);
    }
    // Three grazers on one card, behind the grass.
    animalCard<faunix::ImageTrackerFeeding, faunix::AnimalsAI3, faunix::raycastObj, faunix::targetDetector>(
        targets, "Herd", {row(FeedingEnums::cow), 0, 20},
        {{"Horse", FeedingEnums::horse}, {"Yak", FeedingEnums::yak}, {"Zebra", FeedingEnums::zebra}},
        registry.foodObj[FeedingEnums::grass].get(), sounds);
    return targets;
}

// The chaser runs after its goal among four obstacles, away from the table.
void buildChase(engine::Scene& scene) {
    // The whole course hangs on one parent, so it can be moved as a unit. Goal and chaser start
    // 120 units apart on the line x = 0, and the rocks at z = 0 and z = 40 stand on that line
    // between them.
    GameObject& chase = scene.createObject("Chase");
    chase.transform().setLocalPosition({0, 0, -150});
    GameObject& goal = mesh(chase, "Goal", "Flag");
    goal.transform().setLocalPosition({0, 0, 60});
    GameObject& chaser = mesh(chase, "Chaser", "Wolf");
    chaser.transform().setLocalPosition({0, 0, -60});
    chaser.addComponent<faunix::EnemyAI>().target = goal;
    const std::array<Vector3, 4> obstacles{Vector3{0, 0, 0}, Vector3{-30, 0, 25}, Vector3{30, 0, -25},
                                           Vector3{0, 0, 40}};
    for (std::size_t i = 0; i < obstacles.size(); ++i) {
        GameObject& rock = mesh(chase, "Obstacle" + std::to_string(i), "Rock");
        rock.transform().setLocalPosition(obstacles[i]);
        rock.setTag("Obstacles");
        // Wider than the chaser's two forward probes (7 units to either side), so that they meet
        // a rock straight ahead, and near enough to its side probes (10 units) as it passes.
        rock.addComponent<engine::BoxCollider>().size = {20, 6, 4};
    }
}

}  // namespace

// The callback fills the scene and hands back the card root. The showcase needs that root, so the
// cards come first, and connectShowcase waits until buildArScene has returned.
void buildFeedingScene(engine::Scene& scene) {
    buildArScene(scene, [](engine::Scene& s, const ArSounds& sounds) -> GameObject& {
        GameObject& targets = buildFeedingCards(s, sounds);
        buildShowcase(s, targets);
        buildChase(s);
        return targets;
    });
    connectShowcase(scene);
}

// ---- the variant feeding scene -----------------------------------------------------------------

namespace {

// The lean hub of the variant scene: the catalogue's panels (slot 6 the library view the cards
// test), the library marker's label and the animal records.
void buildVariantHub(engine::Scene& scene) {
    // Needs the "Canvas" root to exist already, since it is dereferenced without a test. The
    // records and animalname are filled in the same loop, so one index fits both.
    auto& data = scene.createObject("Data").addComponent<faunix::MainDataAnimal>();
    std::vector<faunix::AnimData> records;
    for (const auto& a : mainscene::catalogueAnimals()) {
        records.push_back({a.name, a.name, ""});
        data.animalname.push_back(a.name);
    }
    data.setAnimData(std::move(records));
    GameObject& canvas = *scene.findRoot("Canvas");
    GameObject& panels = builders::uiObject(canvas, "Panels", {0, 0}, {1, 1});
    for (int slot = 0; slot < 8; ++slot) {
        GameObject& panel = builders::uiObject(panels, "Panel" + std::to_string(slot), {0, 0}, {1, 1});
        // Slot 6 starts hidden and the other seven start active, so a card that tests the library
        // view finds it closed at first.
        panel.setActive(slot != 6);
        data.setPanel(static_cast<faunix::MenuSlot>(slot), panel);
    }
    GameObject& marker = builders::uiObject(panels, "Marker", {.5f, .5f}, {.5f, .5f});
    // The label sits two levels below the marker, under "Frame". Code that sets its text has to
    // follow the same path.
    builders::label(marker.createChild("Frame").createChild("Label"), "", 24);
    marker.setActive(false);
    data.PosObj = marker;
}

}  // namespace

// The placeholder scene comes first because the lines after it look up "Camera", "Canvas" and
// "Title" and use them without a test.
void buildCardboardFeedingScene(engine::Scene& scene) {
    useBuiltInResources(scene.engine());
    buildPlaceholderScene(scene, faunix::InterfaceText::Feeding, mainSceneName);
    // An AR view: the camera's picture behind the cards, the title over the top of it.
    scene.findRoot("Camera")->getComponent<engine::Camera>()->showCameraFeed = true;
    auto& title = *scene.findRoot("Canvas")->findChild("Title")->getComponent<engine::RectTransform>();
    // Both anchors go to the top centre, so the offset is measured from the top edge and the title
    // stays 70 units below it at any screen height.
    title.anchorMin = title.anchorMax = {.5f, 1};
    title.anchoredPosition = {0, -70};
    buildVariantHub(scene);
    const ArSounds sounds(scene.engine().service<engine::Resources>());

    auto& registry = scene.createObject("main_edu").addComponent<faunix::MainDataModuleJapan>();
    registry.foodObj.resize(FeedingEnums::foodCount);
    GameObject& targets = scene.createObject("ImageTargets");
    struct Pair {
        const char* animal;
        int type;
        const char* classAnimal;
        const char* food;
        int slot;
    };
    // Each row makes two cards. The "Edu" prefix goes on the card names only, so "EduMonkey" still
    // uses the model and sound of "Monkey".
    const Pair pairs[] = {{"Monkey", FeedingEnums::monkey, "mammal", "Banana", FeedingEnums::banana},
                          {"Rabbit", FeedingEnums::rabbit, "mammal", "Carrot", FeedingEnums::carrot},
                          {"Cow", FeedingEnums::cow, "mammal", "Grass", FeedingEnums::grass}};
    // The three pairs stand at x = -12, 0 and 12. A fourth row would land at 24 and put the set
    // off centre unless this start changes too.
    float x = -cardSpacing;
    for (const Pair& p : pairs) {
        GameObject& food = foodCard<faunix::ImageTrackerFeedingCustom>(targets, std::string("Edu") + p.food, p.slot,
                                                                       {x, 0, 8}, p.food);
        // Only the slots of banana, carrot and grass are filled here; the rest of the resized list
        // stays unset.
        registry.foodObj[static_cast<std::size_t>(p.slot)] = food;
        // Every custom card tells the catalogue its class, food cards too: the pair's class.
        food.parent()->parent()->getComponent<faunix::ImageTrackerFeedingCustom>()->classAnimal = p.classAnimal;
        // The food is passed straight from this round of the loop, so each detector targets its
        // own pair's food without a diet lookup.
        GameObject& card = animalCard<faunix::ImageTrackerFeedingCustom, faunix::AnimalsAI, faunix::raycastModule,
                                      faunix::targetDetectors>(targets, std::string("Edu") + p.animal, {x, 0, 0},
                                                               {{p.animal, p.type}}, &food, sounds);
        card.getComponent<faunix::ImageTrackerFeedingCustom>()->classAnimal = p.classAnimal;
        if (p.type == FeedingEnums::monkey) monkeyBananas(body(card));
        x += cardSpacing;
    }
    // Called last, after the hub has put its full-size panels on the same canvas.
    raiseWaysBack(*scene.findRoot("Canvas"));
}
