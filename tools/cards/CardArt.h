#pragma once
// Our printed animal cards: the 26 animals (and the educational deck's three food cards), the card
// pictures, and the two tracking datasets made from them. A card shows the animal's picture, its letter and its name over dense detail that
// repeats nowhere (seeded by the card); the two decks differ in layout (picture top right and
// letter bottom left on a dark Faunix card; a mirrored negative picture bottom left and the letter
// top right on a light educational card), and each card shifts its parts a little, so no card
// matches another (tests/tools/CardRecognitionTest.cpp). The art is drawn at any size: 256 px for
// the package, 709 px (6 cm at 300 dpi) for the printable sheets.
//
// The .dat layout is the engine's (platform/TargetDatabase.h): the picture in grey and its ORB
// features. The XML description lists the same targets as <ImageTarget name="..." size="W H"/>
// (metres) inside <Tracking>, in the same order.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ar/TargetDatabase.h"
#include "platform/core/Texture.h"

namespace faunix::cards {

struct Animal {
    char letter;
    std::string name;    // as printed on the card ("Queen Bee")
    std::string target;  // image target and file stem ("QueenBee")
    // The picture painted on the card, which also seeds its detail and layout: 0 for the letter's
    // animal; a lower-case key for an animal beyond the decks ('o': the owl), so its card shares
    // nothing with the card of its letter.
    char picture = 0;
    char pictureKey() const { return picture ? picture : letter; }
};
// Ant to zebra, one per letter.
const std::vector<Animal>& animals();

enum class Deck { Faunix, Edu };

// The cards a deck prints: the 26 animals; the educational deck adds the food cards of its feeding
// game after them (banana, carrot and grass: targets "EduBanana", "EduCarrot", "EduGrass", each
// picture under a lower-case key of its own).
const std::vector<Animal>& deckCards(Deck deck);

// A card picture, size x size pixels.
engine::Texture drawCard(const Animal& animal, Deck deck, int size = 256);

std::uint64_t averageHash(const engine::Texture& picture);
// The picture in grey (BT.601 weights), width * height bytes, rows from the top.
std::vector<std::uint8_t> greyPixels(const engine::Texture& picture);
// A card's recognition model from its picture as shipped (the decoded JPEG).
engine::TargetModel cardModel(const std::string& target, const engine::Texture& shipped,
                              std::uint32_t printedWidthTenthMm = 600);
std::string writeXml(std::string_view datasetName, std::span<const engine::TargetModel> targets);

}  // namespace faunix::cards
