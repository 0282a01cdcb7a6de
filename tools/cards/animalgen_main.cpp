// animalgen: draws the spelling game's big animal pictures into a package folder.
//
//   animalgen STREAMING_ASSETS_FOLDER
//
// Writes Resources/BigAnimalImage/<i>.vorn for i = 0 (ant) to 25 (zebra): 512 x 512 PNG pictures
// under the extension the game reads. The same on every run.
//
// It has no target of its own; from the repository, after a build in build/:
//   g++ -std=c++20 -O2 -Isrc -Itools tools/cards/CardArt.cpp tools/cards/AnimalArt.cpp \
//       tools/cards/animalgen_main.cpp build/libfaunix_platform.a -lstb -lsqlite3 -lcurl -lcrypto \
//       -lfribidi -lsndfile -lfreetype -lunistring -lpthread -o build/animalgen && build/animalgen assets/StreamingAssets

#include <cstdio>
#include <filesystem>
#include <string>

#include "cards/AnimalArt.h"
#include "platform/Files.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: animalgen STREAMING_ASSETS_FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "Resources" / "BigAnimalImage";
    std::filesystem::create_directories(folder);
    const auto& list = faunix::cards::animals();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string file = (folder / (std::to_string(i) + ".vorn")).string();
        std::string error;
        const auto png = faunix::cards::drawAnimalPicture(list[i]).encodePng();
        if (png.empty() || !engine::files::writeAtomic(file, png, &error)) {
            std::fprintf(stderr, "animalgen: %s: %s\n", file.c_str(), error.c_str());
            return 1;
        }
    }
    return 0;
}
