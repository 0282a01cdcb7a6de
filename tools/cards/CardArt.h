#pragma once
// Our printed animal cards: the 26 animals, the card pictures (the letter, the animal's name and a
// pattern), and the two tracking datasets made from them.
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

#include "platform/TargetDatabase.h"
#include "platform/Texture.h"

namespace faunix::cards {

struct Animal {
    char letter;
    std::string name;    // as printed on the card ("Queen Bee")
    std::string target;  // image target and file stem ("QueenBee")
};
// Ant to zebra, one per letter.
const std::vector<Animal>& animals();

enum class Deck { Faunix, Edu };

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
