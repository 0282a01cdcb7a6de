#pragma once
// The new cards the loopback content service offers to the main scene's "New cards" control: one
// card beside the printed decks, the owl, as
//
//   <storage>/datasets/FaunixNew.xml, FaunixNew.dat   its tracking dataset pair (our dataset
//                                                     writer, the card drawn like the "Faunix" deck)
//   <storage>/assetbundles/owl                        the bundle whose template "Owl" is the card's
//                                                     target with its model (the scenes' card
//                                                     template, app/scenes/CardTarget.h)
//
// Written whole, and only when missing or made from another picture of the card, so concurrent runs
// on one build tree share them.

#include <filesystem>
#include <string>

#include "cards/CardArt.h"

namespace faunix::cards {

struct NewCard {
    Animal animal;        // the card's letter, printed name and target
    std::string model;    // the model shown on it
    std::string dataset;  // the dataset pair's name
    std::string bundle;   // the bundle's asset name (its file is the name lower-cased)
};
const NewCard& newCard();

// The bundle's bytes (small; made on every call).
std::vector<std::uint8_t> newCardBundle();

bool writeNewCardContent(const std::filesystem::path& storageFolder, std::string* error = nullptr);

}  // namespace faunix::cards
