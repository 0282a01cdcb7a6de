// cardgen: draws our card pictures and writes the two tracking datasets into a package folder.
//
//   cardgen STREAMING_ASSETS_FOLDER
//   cardgen --sheets OUTPUT_FOLDER     printable A4 sheets of all 55 cards at 300 dpi (make cards)
//
// Writes new_Faunix/<Target>.jpg (the "Faunix" deck), ZentrikEdu_Animal/Edu<Target>.jpg (the
// "marker_educard181214" deck, with its food cards) and Vuforia/<dataset>.xml and .dat for each deck (layout of the
// .dat in platform/TargetDatabase.h). The picture, signature and features in the .dat are taken
// from the JPEG as written, so they match what a reader decodes.
//
//   cmake --build build --target cardgen && build/cardgen assets/StreamingAssets

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cards/CardArt.h"
#include "platform/io/Files.h"

namespace fs = std::filesystem;
using namespace faunix::cards;

namespace {

bool writeDeck(const fs::path& root, Deck deck, const std::string& folder, const std::string& prefix,
               const std::string& dataset) {
    std::vector<engine::TargetModel> targets;
    fs::create_directories(root / folder);
    for (const Animal& animal : deckCards(deck)) {
        const engine::Texture card = drawCard(animal, deck);
        const std::vector<std::uint8_t> jpeg = card.encodeJpg(80);
        const std::string name = prefix + animal.target;
        std::string error;
        const auto shipped = engine::Texture::loadImage(jpeg, name, &error);
        if (jpeg.empty() || !shipped || !engine::files::writeAtomic(root / folder / (name + ".jpg"), jpeg, &error)) {
            std::fprintf(stderr, "cardgen: %s: %s\n", name.c_str(), error.c_str());
            return false;
        }
        targets.push_back(cardModel(name, *shipped));
    }
    fs::create_directories(root / "Vuforia");
    std::string error;
    if (!engine::files::writeAtomic(root / "Vuforia" / (dataset + ".dat"), engine::targetdb::write(targets), &error) ||
        !engine::files::writeAtomic(root / "Vuforia" / (dataset + ".xml"), writeXml(dataset, targets), &error)) {
        std::fprintf(stderr, "cardgen: %s: %s\n", dataset.c_str(), error.c_str());
        return false;
    }
    return true;
}

// A4 pages at 300 dpi (2480 x 3508), three cards of 6 cm (709 px) across and four down, with cut
// margins; the Faunix deck first, then the educational one.
bool writeSheets(const fs::path& folder) {
    constexpr int pageW = 2480, pageH = 3508, card = 709, gap = 90;
    constexpr int columns = 3, rows = 4, left = (pageW - columns * card - (columns - 1) * gap) / 2,
                  top = (pageH - rows * card - (rows - 1) * gap) / 2;
    std::vector<engine::Texture> cards;
    for (Deck deck : {Deck::Faunix, Deck::Edu})
        for (const Animal& animal : deckCards(deck)) cards.push_back(drawCard(animal, deck, card));
    fs::create_directories(folder);
    const int perPage = columns * rows;
    for (int page = 0; page * perPage < static_cast<int>(cards.size()); ++page) {
        engine::Texture sheet(pageW, pageH);
        for (int y = 0; y < pageH; ++y)
            for (int x = 0; x < pageW; ++x) sheet.setPixel(x, y, 0xFFFFFFFF);
        for (int k = 0; k < perPage && page * perPage + k < static_cast<int>(cards.size()); ++k) {
            const engine::Texture& c =
                cards[static_cast<std::size_t>(page) * static_cast<std::size_t>(perPage) + static_cast<std::size_t>(k)];
            const int x0 = left + (k % columns) * (card + gap), y0 = top + (k / columns) * (card + gap);
            for (int y = 0; y < card; ++y)  // rows from the top of the page
                for (int x = 0; x < card; ++x) sheet.setPixel(x0 + x, pageH - 1 - (y0 + y), c.pixel(x, card - 1 - y));
        }
        const fs::path file = folder / ("cards-" + std::to_string(page + 1) + ".png");
        std::string error;
        const std::vector<std::uint8_t> png = sheet.encodePng();
        if (png.empty() || !engine::files::writeAtomic(file, png, &error)) {
            std::fprintf(stderr, "cardgen: %s: %s\n", file.string().c_str(), error.c_str());
            return false;
        }
        std::printf("%s\n", file.string().c_str());
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--sheets") return writeSheets(argv[2]) ? 0 : 1;
    if (argc != 2) {
        std::fprintf(stderr, "usage: cardgen STREAMING_ASSETS_FOLDER | cardgen --sheets OUTPUT_FOLDER\n");
        return 2;
    }
    const fs::path root = argv[1];
    const bool ok = writeDeck(root, Deck::Faunix, "new_Faunix", "", "Faunix") &&
        writeDeck(root, Deck::Edu, "ZentrikEdu_Animal", "Edu", "marker_educard181214");
    return ok ? 0 : 1;
}
