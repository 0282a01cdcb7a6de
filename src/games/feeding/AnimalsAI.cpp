/*
 * Drives a feeding animal one frame at a time. start collects the model, registry, home point and
 * marker; lateUpdate then looks up the diet and chooses between lookAndMove and backtoPosition.
 * Both set the animator flags through setPosture and move the mover through turnAwayFrom and
 * stepTowards. The two subclasses supply the sensor and the food registry through virtual hooks,
 * so the behaviour itself is written once.
 */
#include "games/feeding/AnimalsAI.h"

#include <string>

#include "games/feeding/raycastModule.h"
#include "interaction/AnimalControl.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/world/Animator.h"

namespace faunix {

ENGINE_NO_ACTIONS(AnimalsAI)
ENGINE_NO_ACTIONS(AnimalsAI3)

const int FeedingAnimal::ambilPisang = engine::Animator::fullPathHash("makan_pisang");
const int FeedingAnimal::ground = engine::Animator::fullPathHash("ground");
const int FeedingAnimal::diam = engine::Animator::fullPathHash("diam");
const int FeedingAnimal::diam1 = engine::Animator::fullPathHash("diam1");
const int FeedingAnimal::makan = engine::Animator::fullPathHash("makan");

// The result also decides how lateUpdate ends: without a diet it stops after the touch and upright
// steps, so such an animal is neither moved nor given a posture there.
std::optional<Diet> FeedingAnimal::dietOf(int animalType) {
    switch (animalType) {
        case ant:
        case giraffe:
        case iguana:
        case kangaroo: return Diet{leaf};
        case bear:
        case dog:
        case lion:
        case vulture: return Diet{meat};
        case cow:
        case elephant:
        case horse:
        case pig:
        case urial:
        case yak:
        case zebra: return Diet{grass};
        case frog: return Diet{mosquito};
        case monkey: return Diet{banana, banana2};
        // The -1 only fills the place of the alternative so that waitsForDetected can be given as
        // false; a visible flower is then enough to attract the bee.
        case queenBee: return Diet{flower, -1, false};
        case rabbit: return Diet{carrot};
        case snake: return Diet{mouse};
        default: return std::nullopt;  // jellyFish, narwhal, octopus, turtle, whale, xrayfish
    }
}

void FeedingAnimal::start() {
    engine::GameObject& mover = gameObject();
    engine::GameObject& model = mover.child(0);
    takeSensor(model);
    anim = model.getComponent<engine::Animator>();
    // The hook takes a reference, so a failed lookup has to be stopped before takeRegistry is
    // called.
    engine::GameObject* holder = engine().find(registryObject);
    if (!holder)
        throw engine::MissingReference(std::string(className()) + ": no object named \"" + registryObject + "\"");
    takeRegistry(*holder);
    anim.require().setBool("idle", true);
    _transform = mover;
    engine::GameObject* home = mover.parent();
    if (!home) throw engine::MissingReference(std::string(className()) + ": '" + mover.path() + "' has no home point");
    basePos = *home;
    target = home->child(1);
    control = getComponent<AnimalControl>();
}

void FeedingAnimal::lateUpdate() {
    engine::Transform& mover = transform();
    AnimalControl& touch = control.require();
    if (detected) {
        touch.setEnabled(false);
        basePos.require().transform().setLocalScale({1, 1, 1});
    } else {
        touch.setEnabled(true);
    }
    // turnAwayFrom aims in all three dimensions, so food at another height tilts the mover; this
    // drops the tilt again on the next frame.
    mover.setLocalEulerAngles({0, mover.localEulerAngles().y, 0});
    // Has to come before the choices below, because frogWaits and monkeyHolds test this stored
    // hash and not the animator.
    if (animalType == frog || animalType == monkey) cuurentBaseState = anim.require().currentStateHash();

    const std::optional<Diet> diet = dietOf(animalType);
    if (!diet) return;
    if (animalType == monkey) {
        // With banana hidden, banana2 shown and detected set, first is false and banana2 is
        // chosen; with both shown it is banana. A holding monkey gets neither approach nor return
        // in that frame.
        const bool first = foodShown(diet->food);
        if ((first || foodShown(diet->alternative)) && detected) {
            if (monkeyHolds()) return;
            lookAndMove(foodObject(first ? diet->food : diet->alternative).transform());
        } else if (!monkeyHolds()) {
            backtoPosition();
        }
        return;
    }
    if (foodShown(diet->food) && (detected || !diet->waitsForDetected))
        lookAndMove(foodObject(diet->food).transform());
    else
        backtoPosition();
}

// The marker is moved onto the food first, since the steps below aim at it and AnimalsAI3 keeps
// facing it on the way home. With distance at 5, an animal exactly 5 units away still walks, and
// one at 4.9 eats.
void FeedingAnimal::lookAndMove(engine::Transform& foodItem) {
    engine::Transform& mover = transform();
    engine::Transform& marker = target.require().transform();
    const engine::Vector3 foodAt = foodItem.position();
    marker.setPosition(foodAt);
    if (engine::Vector3::distance(mover.position(), foodAt) >= distance) {
        setPosture(Posture::walking);
        if (sensor().frontEnemy) {
            const float side = mover.inverseTransformPoint(marker.position()).x;
            if (side == 0) {
                log().info("Object is directly ahead");
                return;
            }
            // The marker's x in the mover's own space picks the turn: -3 gives -2 and 3 gives 2.
            // The step goes along negative z because the model faces the mover's backward axis.
            mover.rotate(engine::Vector3{0, side < 0 ? -2.f : 2.f, 0});
            mover.translate({0, 0, -0.1f});
            return;
        }
        // The posture is already set, so a waiting frog gets its walk flag although it stays in
        // place.
        if (frogWaits()) return;
        turnAwayFrom(marker.position());
        stepTowards(marker.position());
        return;
    }
    if (!monkeyHolds()) setPosture(Posture::eating);
    // Once the sensor reports the food in front, the animal stops turning and only eats.
    if (sensor().frontFood) return;
    if (frogWaits()) return;
    turnAwayFrom(marker.position());
}

void FeedingAnimal::backtoPosition() {
    engine::Transform& mover = transform();
    const engine::Vector3 home = basePos.require().transform().position();
    if (engine::Vector3::distance(mover.position(), home) > 1.0f) {
        // Cleared on the way home, so food that needs `detected` attracts the animal again only
        // after the flag has been set anew. Within 1 unit of home the flag is left as it is.
        detected = false;
        if (!frogWaits()) {
            turnAwayFrom(turnsTowardsHome ? home : target.require().transform().position());
            stepTowards(home);
        }
        setPosture(Posture::walking);
        return;
    }
    if (!monkeyHolds()) setPosture(Posture::idle);
}

// All three flags are written on each call, so exactly one is on afterwards and no earlier posture
// lingers.
void FeedingAnimal::setPosture(Posture posture) {
    engine::Animator& animator = anim.require();
    animator.setBool("idle", posture == Posture::idle);
    animator.setBool("walk", posture == Posture::walking);
    animator.setBool("eat", posture == Posture::eating);
}

bool FeedingAnimal::frogWaits() const {
    return animalType == frog &&
        (cuurentBaseState == ground || cuurentBaseState == diam || cuurentBaseState == diam1 ||
         cuurentBaseState == makan);
}

bool FeedingAnimal::monkeyHolds() const { return animalType == monkey && cuurentBaseState == ambilPisang; }

// The direction runs from the point to the mover, which brings the model's front round to the
// point. The fraction applies to the angle still left: at a frame time of 0.02 and rotationSpeed
// 1, a 90 degree turn starts with 1.8 degrees and slows as it closes.
void FeedingAnimal::turnAwayFrom(engine::Vector3 point) {
    engine::Transform& mover = transform();
    diffRotation = engine::Quaternion::lookRotation(mover.position() - point, engine::Vector3::up());
    mover.setRotation(engine::Quaternion::slerp(mover.rotation(), diffRotation, time().deltaTime * rotationSpeed));
}

// Moves in a straight line whatever way the mover faces, and stops at the point without
// overshooting. At speed 1 and a frame time of 0.02 the step is 0.02 units.
void FeedingAnimal::stepTowards(engine::Vector3 point) {
    engine::Transform& mover = transform();
    mover.setPosition(engine::Vector3::moveTowards(mover.position(), point, speed * time().deltaTime));
}

// ---- the two sets ------------------------------------------------------------------------------

ForwardSensor& AnimalsAI::sensor() const { return rayObj.require(); }
void AnimalsAI::takeRegistry(engine::GameObject& holder) { data = holder.getComponent<MainDataModuleJapan>(); }
void AnimalsAI::takeSensor(engine::GameObject& model) { rayObj = model.getComponent<raycastModule>(); }
// The flag is read from the class, not through `data`; only foodObject needs the registry
// component found in start.
bool AnimalsAI::foodShown(int slot) const { return MainDataModuleJapan::flag(slot); }
engine::GameObject& AnimalsAI::foodObject(int slot) const { return data.require().foodObject(slot); }

// The same hooks as in AnimalsAI, bound to this set's own sensor and registry types.
ForwardSensor& AnimalsAI3::sensor() const { return rayObj.require(); }
void AnimalsAI3::takeRegistry(engine::GameObject& holder) { data = holder.getComponent<MainData>(); }
void AnimalsAI3::takeSensor(engine::GameObject& model) { rayObj = model.getComponent<raycastObj>(); }
bool AnimalsAI3::foodShown(int slot) const { return MainData::flag(slot); }
engine::GameObject& AnimalsAI3::foodObject(int slot) const { return data.require().foodObject(slot); }

}  // namespace faunix
