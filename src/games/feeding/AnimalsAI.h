#pragma once
// The feeding behaviour of a card animal: it turns to its food, walks to it, eats it, and walks
// back to its card when the food goes away.
//
//   AnimalsAI   the variant feeding scene's set: registry MainDataModuleJapan on "main_edu",
//               forward sensor raycastModule; on the way home it turns towards its home point.
//   AnimalsAI3  the main feeding scene's set: registry MainData on "MainControl", sensor
//               raycastObj; on the way home it keeps facing where its food last was.
//
// On the mover object. Its parent is the home point on the card (basePos), the parent's child 1 the
// target marker the behaviour moves onto the food, the mover's child 0 the model with the animator
// and the forward sensor; the mover also carries AnimalControl (touch manipulation).
//
//   start       sensor and animator from child 0, the registry from its object, "idle" on.
//   lateUpdate  (after the frame's updates, so the sensor's flags are this frame's)
//               1. while `detected`: touch manipulation off and the home point at scale 1;
//                  otherwise touch manipulation on.
//               2. the mover kept upright (only its yaw stays).
//               3. frog and monkey: cuurentBaseState = the animator's current state.
//               4. by dietOf(animalType): food in view (and `detected`, but for the queen bee):
//                  lookAndMove, else backtoPosition. The monkey takes banana before banana2 and,
//                  while its state is "Base Layer.makan_pisang", holds still. Animals without food
//                  do nothing more.
//
// Turning step towards P: the mover's forward axis is pointed away from P (the model faces the
// mover's backward axis), by a spherical step of frame time × rotationSpeed.
//
// A frog in one of its waiting states ("ground", "diam", "diam1", "makan") neither turns nor moves.
// The object arrangement above is a scene requirement: without it the hooks fail, logged.

#include <cstdint>
#include <optional>

#include "games/feeding/MainData.h"
#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine

namespace faunix {

class AnimalControl;
class ForwardSensor;

// What an animal eats.
struct Diet {
    int food = -1;         // Foods slot
    int alternative = -1;  // taken when `food` is not in view (the monkey's banana2), else -1
    bool waitsForDetected = true;
};

class FeedingAnimal : public engine::Component, public FeedingEnums {
public:
    // Full-path hashes of the animator states the behaviour tests.
    static const int ambilPisang;  // "Base Layer.makan_pisang"
    static const int ground;       // "Base Layer.ground"
    static const int diam;         // "Base Layer.diam"
    static const int diam1;        // "Base Layer.diam1"
    static const int makan;        // "Base Layer.makan"

    engine::Ref<engine::Animator> anim;
    float rotationSpeed = 1;                     // scene setting
    float speed = 1;                             // scene setting: units per second
    std::int32_t animalType = 0;                 // an Animals value
    engine::Ref<engine::GameObject> basePos;     // the home point (the mover's parent)
    engine::Ref<engine::GameObject> _transform;  // the mover
    engine::Ref<engine::GameObject> target;      // the target marker (the parent's child 1)
    engine::Quaternion diffRotation;
    bool detected = false;     // set by the card's detector while the food card is tracked
    float distance = 5;        // eating reach: nearer than this the animal eats
    int cuurentBaseState = 0;  // the animator state's full-path hash (frog and monkey)

    // The food of an animal; nullopt for the six without food (and for values outside 0..25).
    static std::optional<Diet> dietOf(int animalType);

    void start() override;
    void lateUpdate() override;

    // One frame of approaching and eating the food at `foodItem`.
    void lookAndMove(engine::Transform& foodItem);
    // One frame of returning home and resting there.
    void backtoPosition();

    // The forward sensor on the model.
    virtual ForwardSensor& sensor() const = 0;

protected:
    FeedingAnimal(const char* registryName, bool turnsHome)
        : registryObject(registryName), turnsTowardsHome(turnsHome) {}

    virtual void takeRegistry(engine::GameObject& holder) = 0;
    virtual void takeSensor(engine::GameObject& model) = 0;
    virtual bool foodShown(int slot) const = 0;
    virtual engine::GameObject& foodObject(int slot) const = 0;

private:
    enum class Posture { idle, walking, eating };

    void setPosture(Posture posture);
    bool frogWaits() const;
    bool monkeyHolds() const;
    void turnAwayFrom(engine::Vector3 point);
    void stepTowards(engine::Vector3 point);

    const char* registryObject;
    bool turnsTowardsHome;
    engine::Ref<AnimalControl> control;
};

class AnimalsAI : public FeedingAnimal {
    ENGINE_COMPONENT(AnimalsAI)

public:
    AnimalsAI() : FeedingAnimal("main_edu", true) {}

    engine::Ref<class raycastModule> rayObj;
    engine::Ref<MainDataModuleJapan> data;

    ForwardSensor& sensor() const override;

protected:
    void takeRegistry(engine::GameObject& holder) override;
    void takeSensor(engine::GameObject& model) override;
    bool foodShown(int slot) const override;
    engine::GameObject& foodObject(int slot) const override;
};

class AnimalsAI3 : public FeedingAnimal {
    ENGINE_COMPONENT(AnimalsAI3)

public:
    AnimalsAI3() : FeedingAnimal("MainControl", false) {}

    engine::Ref<class raycastObj> rayObj;
    engine::Ref<MainData> data;

    ForwardSensor& sensor() const override;

protected:
    void takeRegistry(engine::GameObject& holder) override;
    void takeSensor(engine::GameObject& model) override;
    bool foodShown(int slot) const override;
    engine::GameObject& foodObject(int slot) const override;
};

}  // namespace faunix
