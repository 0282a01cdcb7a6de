// catalogue_content: writes the main scene's generated content into a resources folder.
//
//   catalogue_content RESOURCES_FOLDER
//
// Writes sounds/<Model>.wav (one per catalogue model), sounds/card_found.wav and
// sidebar/sidebar_0.png .. sidebar_3.png.

#include <cstdio>
#include <filesystem>
#include <string>

#include "catalogue/CatalogueContent.h"

namespace fs = std::filesystem;

// Exits with 2 for wrong usage and 1 at the first file that can't be saved; files written before
// that stay.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: catalogue_content RESOURCES_FOLDER\n");
        return 2;
    }
    const fs::path root = argv[1];
    // These overloads throw if a folder can't be made, so that case doesn't reach the messages
    // below.
    fs::create_directories(root / "sounds");
    fs::create_directories(root / "sidebar");
    std::string error;
    for (const std::string& name : faunix::content::soundNames()) {
        // The result is used without a null check because soundNames and animalSound read the same
        // table. A name from anywhere else would need one.
        if (!faunix::content::animalSound(name)->saveWav(root / "sounds" / (name + ".wav"), &error)) {
            std::fprintf(stderr, "catalogue_content: %s: %s\n", name.c_str(), error.c_str());
            return 1;
        }
    }
    if (!faunix::content::cardChime()->saveWav(root / "sounds" / "card_found.wav", &error)) {
        std::fprintf(stderr, "catalogue_content: card_found: %s\n", error.c_str());
        return 1;
    }
    // Covers the four slots that sidebarPicture tells apart. The file name is taken from the
    // picture itself, so the two can't drift apart.
    for (int k = 0; k < 4; ++k) {
        const engine::Texture picture = faunix::content::sidebarPicture(k);
        if (!picture.savePng(root / "sidebar" / (picture.name() + ".png"), &error)) {
            std::fprintf(stderr, "catalogue_content: %s: %s\n", picture.name().c_str(), error.c_str());
            return 1;
        }
    }
    return 0;
}
