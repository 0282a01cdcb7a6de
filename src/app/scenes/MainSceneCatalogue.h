#pragma once
// The main scene's catalogue and card decks, as set with the scene.
//
// Catalogue (index order = animData = Animals3D = list cells): the 26 letters, ant to zebra
// (0..25), then the further models the decks use: "Dog2" (the educational deck's dog), "Orca",
// "Cat", "Fox", "Leopard", "Moose", "Penguin", "Rhino" (the friends deck) and "Bear2" (the
// educational deck's bear) at 34.
//
// Decks (typedeck): 1 = the "Faunix" cards (targets "Ant".."Zebra"), 0 = the educational cards
// (targets "EduAnt".."EduZebra"), 2 = the friends cards (targets named after their models).
// Deck 3 has no cards of its own: it is the deck of the Japanese language.

#include <string>
#include <vector>

namespace mainscene {

struct CatalogueAnimal {
    std::string name;   // model, list cell and record name ("JellyFish")
    std::string title;  // the name as spoken and reported ("Jelly Fish")
};

struct CardSpec {
    std::string target;      // the image target's name in its dataset
    std::string model;       // the catalogue model shown on the card
    std::string animalName;  // reported to analytics when the card is found
    int typedeck = 0;
};

// The catalogue, in order.
const std::vector<CatalogueAnimal>& catalogueAnimals();
// Every card of every deck: the "Faunix" deck, then the educational deck, then the friends deck.
const std::vector<CardSpec>& cardSpecs();

}  // namespace mainscene
