#pragma once
// Small feeding scenes: a registry with its nine food objects, and animals on their home points
// (home -> mover with the behaviour and AnimalControl -> "Body" with the animator and the sensor;
// the home's child 1 the target marker), as the feeding scenes lay them out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/feeding/AnimalsAI.h"
#include "games/feeding/MainData.h"
#include "games/feeding/raycastModule.h"
#include "interaction/AnimalControl.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/world/Animator.h"
#include "platform/world/Collider.h"

namespace faunix::testing {

// idle, walk and eat states reached by their bools; the frog's and monkey's named states too,
// without transitions, so a test can hold the animator in one with play().
inline engine::AnimatorController testController() {
    engine::AnimatorController c;
    c.addBool("idle").addBool("walk").addBool("eat").addInteger("mosquito");
    for (const char* s : {"idle", "walk", "eat", "ground", "diam", "diam1", "makan", "hop", "makan_pisang"})
        c.addState(s);
    for (const char* from : {"idle", "walk", "eat"})
        for (const char* to : {"idle", "walk", "eat"})
            if (std::string(from) != to) c.addTransition(from, to).whenTrue(to);
    return c;
}

struct AnimalRig {
    engine::GameObject* home = nullptr;
    engine::GameObject* mover = nullptr;
    engine::GameObject* body = nullptr;
    engine::GameObject* marker = nullptr;
    FeedingAnimal* ai = nullptr;
    ForwardSensor* sensor = nullptr;
    engine::Animator* anim = nullptr;

    engine::Vector3 position() const { return mover->transform().position(); }
    bool posture(bool idle, bool walk, bool eat) const {
        return anim->getBool("idle") == idle && anim->getBool("walk") == walk && anim->getBool("eat") == eat;
    }
};

// The class-wide tables and instances start afresh with each test (the suite resets them).
class FeedingFixture : public ::testing::Test {
protected:
    // Registry `Registry` on `holderName`, its food objects at `places` (slot order).
    template <class Registry>
    Registry& registry(const std::string& holderName, const std::vector<engine::Vector3>& places) {
        engine::Engine::BuildScope scope(e);
        auto& r = e.activeScene().createObject(holderName).addComponent<Registry>();
        for (std::size_t i = 0; i < places.size(); ++i) {
            engine::GameObject& food = e.activeScene().createObject("Food" + std::to_string(i));
            food.transform().setPosition(places[i]);
            r.foodObj.emplace_back(food);
        }
        return r;
    }
    MainData& mainRegistry(const std::vector<engine::Vector3>& places) {
        return registry<MainData>("MainControl", places);
    }

    // An animal whose home point is at `at`.
    template <class Behaviour = AnimalsAI3, class Sensor = raycastObj>
    AnimalRig animal(int type, engine::Vector3 at = {}, const std::string& name = "Animal") {
        engine::Engine::BuildScope scope(e);
        AnimalRig rig;
        rig.home = &e.activeScene().createObject(name + "Home");
        rig.home->transform().setPosition(at);
        rig.mover = &rig.home->createChild(name);
        auto& ai = rig.mover->addComponent<Behaviour>();
        ai.animalType = type;
        ai.speed = 3;
        ai.rotationSpeed = 4;
        rig.ai = &ai;
        rig.mover->addComponent<AnimalControl>();
        rig.body = &rig.mover->createChild("Body");
        rig.body->transform().setLocalEulerAngles({0, 180, 0});
        rig.body->setTag("animal");
        rig.body->addComponent<engine::BoxCollider>();
        rig.anim = &rig.body->addComponent<engine::Animator>();
        rig.anim->controller = testController();
        rig.sensor = &rig.body->addComponent<Sensor>();
        rig.marker = &rig.home->createChild("Target");
        return rig;
    }

    // A solid box tagged `tag` at `at`.
    engine::GameObject& block(const std::string& name, engine::Vector3 at, const std::string& tag) {
        engine::Engine::BuildScope scope(e);
        engine::GameObject& b = e.activeScene().createObject(name);
        b.transform().setPosition(at);
        b.setTag(tag);
        b.addComponent<engine::BoxCollider>();
        return b;
    }

    std::string errors() {
        std::string out;
        for (const auto& line : e.log().lines())
            if (line.level == engine::LogLevel::Error) out += line.text + "\n";
        return out;
    }
    bool logged(const std::string& text) {
        for (const auto& line : e.log().lines())
            if (line.text == text) return true;
        return false;
    }

    engine::Engine e;
};

}  // namespace faunix::testing
