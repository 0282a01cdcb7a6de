/*
 * Holds two fixed tables and hands out references to them. The card table is derived from the
 * animal table by position, so the order of the animals decides which cards exist and which deck
 * they fall in. Both are built on the first call and stay unchanged afterwards.
 */
#include "app/scenes/MainSceneCatalogue.h"

namespace mainscene {

const std::vector<CatalogueAnimal>& catalogueAnimals() {
    // An entry inserted anywhere but at the end shifts the index ranges that cardSpecs reads.
    static const std::vector<CatalogueAnimal> animals{
        {"Ant", "Ant"},
        {"Bear", "Bear"},
        {"Cow", "Cow"},
        {"Dog", "Dog"},
        {"Elephant", "Elephant"},
        {"Frog", "Frog"},
        {"Giraffe", "Giraffe"},
        {"Horse", "Horse"},
        {"Iguana", "Iguana"},
        {"JellyFish", "Jelly Fish"},
        {"Kangaroo", "Kangaroo"},
        {"Lion", "Lion"},
        {"Monkey", "Monkey"},
        {"Narwhal", "Narwhal"},
        {"Octopus", "Octopus"},
        {"Pig", "Pig"},
        {"QueenBee", "Queen Bee"},
        {"Rabbit", "Rabbit"},
        {"Snake", "Snake"},
        {"Turtle", "Turtle"},
        {"Urial", "Urial"},
        {"Vulture", "Vulture"},
        {"Whale", "Whale"},
        {"XrayFish", "Xray Fish"},
        {"Yak", "Yak"},
        {"Zebra", "Zebra"},
        // Further models of the decks.
        {"Dog2", "Dog"},
        {"Orca", "Orca"},
        {"Cat", "Cat"},
        {"Fox", "Fox"},
        {"Leopard", "Leopard"},
        {"Moose", "Moose"},
        {"Penguin", "Penguin"},
        {"Rhino", "Rhino"},
        {"Bear2", "Bear"},
    };
    return animals;
}

const std::vector<CardSpec>& cardSpecs() {
    static const std::vector<CardSpec> cards = [] {
        std::vector<CardSpec> out;
        const auto& animals = catalogueAnimals();
        // Target, model and spoken name come from one entry, so index 9 gives "JellyFish" twice
        // and then "Jelly Fish".
        for (std::size_t i = 0; i < 26; ++i) out.push_back({animals[i].name, animals[i].name, animals[i].title, 1});
        for (std::size_t i = 0; i < 26; ++i) {
            // Only the model is swapped: the dog's card keeps target "EduDog" and title "Dog" but
            // shows "Dog2".
            std::string model = animals[i].name;
            if (model == "Dog") model = "Dog2";
            if (model == "Bear") model = "Bear2";
            out.push_back({"Edu" + animals[i].name, model, animals[i].title, 0});
        }
        // Starts at 27 and stops before 34 to leave out "Dog2" and "Bear2", which leaves seven
        // cards, "Orca" to "Rhino".
        for (std::size_t i = 27; i < 34; ++i) out.push_back({animals[i].name, animals[i].name, animals[i].title, 2});
        return out;
    }();
    return cards;
}

}  // namespace mainscene
