#pragma once
// Our printed animal cards: the 26 animals, the card pictures (the letter, the animal's name and a
// pattern), and the two tracking datasets made from them.
//
// Dataset .dat layout (ours; all integers little-endian):
//   offset 0   4 bytes   magic "FXTD"
//          4   u16       format version (1)
//          6   u16       target count N
//   then N targets, in the order of the XML description:
//              u8        name length L (1..255), then L bytes of UTF-8 name
//              u16, u16  width and height of the card picture in pixels
//              u32       printed card width in tenths of a millimetre
//              u64       signature: the average hash of the picture as shipped (decoded JPEG):
//                        8x8 cells of mean grey, row by row from the top; bit 63 - i is set when
//                        cell i is brighter than the mean of all cells
//   last       u32       FNV-1a (32 bit) of every byte before it
// The XML description lists the same targets as <ImageTarget name="..." size="W H"/> (metres)
// inside <Tracking>, in the same order.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

struct DatTarget {
    std::string name;
    int width = 0;
    int height = 0;
    std::uint32_t cardWidthTenthMm = 0;
    std::uint64_t signature = 0;
};

std::uint64_t averageHash(const engine::Texture& picture);
std::vector<std::uint8_t> writeDat(std::span<const DatTarget> targets);
// nullopt and *error for a file that does not follow the layout above.
std::optional<std::vector<DatTarget>> readDat(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
std::string writeXml(std::string_view datasetName, std::span<const DatTarget> targets);

}  // namespace faunix::cards
