#pragma once
// The feeding registries: the shared table of visible food of a feeding scene.
//
//   MainData             the main feeding scene's registry (on "MainControl").
//   MainDataModuleJapan  the variant scene's twin (on "main_edu"), with class-wide values of its own.
//
// Class-wide foodActive holds one flag per food (indexed by Foods): true while that food's card is
// in view; the feeding cards write it, the feeding animals read it. frogAnimCount counts the
// mosquitoes the frog has caught since the mosquitoes were last shown. foodObj (a scene setting)
// holds the nine food objects the animals walk to, in the same order.
//
//   awake   every flag false: creating a registry clears the table of its class.
//
// flag() and foodObject() check the slot: a slot outside 0..8 or an empty food object throws
// (the calling handler stops there, logged), never reads past the table.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Actions.h"
#include "platform/core/ClassInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
}

namespace faunix {

// The feeding game's numbering, shared by both registries.
struct FeedingEnums {
    enum Foods : std::int32_t {
        banana = 0,
        flower = 1,
        mouse = 2,
        mosquito = 3,
        meat = 4,
        leaf = 5,
        carrot = 6,
        grass = 7,
        banana2 = 8,
    };
    enum Animals : std::int32_t {
        ant = 0,
        bear,
        cow,
        dog,
        elephant,
        frog,
        giraffe,
        horse,
        iguana,
        jellyFish,
        kangaroo,
        lion,
        monkey,
        narwhal,
        octopus,
        pig,
        queenBee,
        rabbit,
        snake,
        turtle,
        urial,
        vulture,
        whale,
        xrayfish,
        yak,
        zebra,
    };
    enum objectType : std::int32_t { animal = 0, food = 1 };

    static constexpr int foodCount = 9;
    static constexpr int animalCount = 26;
};

// Checks a food slot; throws IndexOutOfRange naming `who` outside 0..8.
int checkedFoodSlot(int slot, const char* who);

// The registry behaviour; each registry class has its own class-wide table (Self).
template <class Self>
class FeedingRegistry : public engine::Component, public FeedingEnums {
public:
    using FoodFlags = std::array<bool, foodCount>;

    static inline engine::ClassValue<FoodFlags> foodActive{};
    static inline engine::ClassValue<std::int32_t> frogAnimCount{0};

    std::vector<engine::Ref<engine::GameObject>> foodObj;  // scene setting, indexed by Foods

    static bool& flag(int slot) {
        return foodActive.edit()[static_cast<std::size_t>(checkedFoodSlot(slot, Self::registryName))];
    }

    engine::GameObject& foodObject(int slot) const {
        const auto index = static_cast<std::size_t>(checkedFoodSlot(slot, Self::registryName));
        if (index >= foodObj.size())
            throw engine::IndexOutOfRange(std::string(Self::registryName) + ": no food object for slot " +
                                          std::to_string(slot));
        return foodObj[index].require();
    }

    void awake() override { foodActive = FoodFlags{}; }
};

class MainData : public FeedingRegistry<MainData> {
    ENGINE_COMPONENT(MainData)

public:
    static constexpr const char* registryName = "MainData";
};

class MainDataModuleJapan : public FeedingRegistry<MainDataModuleJapan> {
    ENGINE_COMPONENT(MainDataModuleJapan)

public:
    static constexpr const char* registryName = "MainDataModuleJapan";
};

}  // namespace faunix
