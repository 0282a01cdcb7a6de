#pragma once
// The recognition data of a tracking dataset: for each card its picture (grey) and its ORB
// keypoints and descriptors, gathered from the card seen frontally and from tilted renderings, all
// in the picture's own pixel coordinates (origin top left, y down).
//
// The .dat file (ours; all integers little-endian, floats IEEE 754 binary32):
//   offset 0   4 bytes   magic "FXTD"
//          4   u16       format version (2)
//          6   u16       target count N (1..1024)
//   then N targets, in the order of the dataset's XML description:
//              u8        name length L (1..255), then L bytes of UTF-8 name
//              u16, u16  width and height of the card picture in pixels (8..2048)
//              u32       printed card width in tenths of a millimetre (1..10000000)
//              u64       signature: the average hash of the picture as shipped
//              W*H bytes the picture in grey, row by row from the top
//              u32       feature count F (8..65536)
//              F times:  f32 x, f32 y (within the picture, or at most one picture's width or height
//                        outside it), then 32 bytes of ORB descriptor
//   last       u32       FNV-1a (32 bit) of every byte before it
// A file is read whole and checked before anything of it is used: a wrong magic, version,
// checksum, a count past the bytes that follow, a value out of range or bytes left over refuse
// the file with the reason.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct TargetModel {
    std::string name;
    int width = 0;  // picture size in pixels
    int height = 0;
    std::uint32_t printedWidthTenthMm = 0;
    std::uint64_t signature = 0;
    std::vector<std::uint8_t> picture;  // width * height grey bytes, from the top
    struct Feature {
        float x = 0, y = 0;
        std::array<std::uint8_t, 32> descriptor{};
    };
    std::vector<Feature> features;

    double printedWidthMetres() const { return printedWidthTenthMm / 10000.0; }
    double printedHeightMetres() const { return width > 0 ? printedWidthMetres() * height / width : 0; }
};

namespace targetdb {

constexpr std::size_t maxFileBytes = 256u << 20;

std::vector<std::uint8_t> write(std::span<const TargetModel> targets);
// The checksum that ends a file: FNV-1a (32 bit) of the bytes.
std::uint32_t checksum(std::span<const std::uint8_t> bytes);
// nullopt and *error (the reason) for bytes that do not follow the layout above.
std::optional<std::vector<TargetModel>> read(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
std::optional<std::vector<TargetModel>> readFile(const std::filesystem::path& file, std::string* error = nullptr);

// How the recognition data of one card is gathered.
// The card is seen frontally at full size and at viewScale, and at each tilt in tiltDegrees in
// tiltedViews directions at viewScale; then frontally and at each of smallTilts at smallScale, for
// cards far from the camera. Every view is softened a little as a camera sees it and gets its own
// ORB features.
struct BuildSettings {
    int frontalFeatures = 400;  // split between the two frontal views
    int tiltedFeatures = 60;    // on each tilted rendering
    int tiltedViews = 8;        // directions round the card, evenly spaced, at each tilt
    std::vector<double> tiltDegrees = {35, 55};
    double viewScale = 0.6;
    double softening = 0.8;  // Gaussian sigma in pixels on the scaled views
    int padding = 32;        // grey margin round the card so features reach its edge
    // Cards seen small: the card frontally and tilted at smallScale, on a margin wide enough for
    // ORB to reach the card's edge at that size.
    double smallScale = 0.35;
    int smallFeatures = 60;  // on each small view
    std::vector<double> smallTilts = {45};
};

// The model of a card from its grey picture (width * height bytes from the top).
TargetModel build(std::string name, int width, int height, std::span<const std::uint8_t> grey,
                  std::uint32_t printedWidthTenthMm, std::uint64_t signature, const BuildSettings& settings = {});

}  // namespace targetdb
}  // namespace engine
