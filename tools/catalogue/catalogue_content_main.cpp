// catalogue_content: writes the main scene's generated content into a resources folder.
//
//   catalogue_content RESOURCES_FOLDER
//
// Writes sidebar/sidebar_0.png .. sidebar_3.png (the animals' calls come from soundgen, tools/sounds).

#include <cstdio>
#include <filesystem>
#include <string>

#include "catalogue/CatalogueContent.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: catalogue_content RESOURCES_FOLDER\n");
        return 2;
    }
    const fs::path root = argv[1];
    fs::create_directories(root / "sidebar");
    std::string error;
    for (int k = 0; k < 4; ++k) {
        const engine::Texture picture = faunix::content::sidebarPicture(k);
        if (!picture.savePng(root / "sidebar" / (picture.name() + ".png"), &error)) {
            std::fprintf(stderr, "catalogue_content: %s: %s\n", picture.name().c_str(), error.c_str());
            return 1;
        }
    }
    return 0;
}
