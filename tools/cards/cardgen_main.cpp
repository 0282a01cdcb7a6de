// cardgen: draws our card pictures and writes the two tracking datasets into a package folder.
//
//   cardgen STREAMING_ASSETS_FOLDER
//
// Writes new_Faunix/<Target>.jpg (the "Faunix" deck), ZentrikEdu_Animal/Edu<Target>.jpg (the
// "marker_educard181214" deck) and Vuforia/<dataset>.xml and .dat for each deck (layout of the
// .dat in platform/TargetDatabase.h). The picture, signature and features in the .dat are taken
// from the JPEG as written, so they match what a reader decodes.
//
//   cmake --build build --target cardgen && build/cardgen assets/StreamingAssets

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cards/CardArt.h"
#include "platform/Files.h"

namespace fs = std::filesystem;
using namespace faunix::cards;

namespace {

bool writeDeck(const fs::path& root, Deck deck, const std::string& folder, const std::string& prefix,
               const std::string& dataset) {
    std::vector<engine::TargetModel> targets;
    fs::create_directories(root / folder);
    for (const Animal& animal : animals()) {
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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: cardgen STREAMING_ASSETS_FOLDER\n");
        return 2;
    }
    const fs::path root = argv[1];
    const bool ok = writeDeck(root, Deck::Faunix, "new_Faunix", "", "Faunix") &&
                    writeDeck(root, Deck::Edu, "ZentrikEdu_Animal", "Edu", "marker_educard181214");
    return ok ? 0 : 1;
}
