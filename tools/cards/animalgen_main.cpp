// animalgen: draws the spelling game's big animal pictures into a package folder, and the quiz's
// question pictures into the resources folder.
//
//   animalgen STREAMING_ASSETS_FOLDER [RESOURCES_FOLDER]
//
// Writes Resources/BigAnimalImage/<i>.vorn for i = 0 (ant) to 25 (zebra): 512 x 512 PNG pictures
// under the extension the game reads; with RESOURCES_FOLDER also QuizImage/<target>.png, the same
// figures at 256 x 256. The same on every run.
//
// It has no target of its own; from the repository, after a build in build/:
//   g++ -std=c++20 -O2 -Isrc -Itools tools/cards/CardArt.cpp tools/cards/AnimalArt.cpp \
//       tools/cards/animalgen_main.cpp build/libfaunix_platform.a -lstb -lsqlite3 -lcurl -lcrypto \
//       -lfribidi -lsndfile -lfreetype -lunistring -lpthread -o build/animalgen && build/animalgen assets/StreamingAssets assets/Resources

#include <cstdio>
#include <filesystem>
#include <string>

#include "cards/AnimalArt.h"
#include "platform/io/Files.h"

static bool write(const std::filesystem::path& path, const faunix::cards::Animal& animal, int size) {
    const std::string file = path.string();
    std::string error;
    const auto png = faunix::cards::drawAnimalPicture(animal, size).encodePng();
    if (png.empty() || !engine::files::writeAtomic(file, png, &error)) {
        std::fprintf(stderr, "animalgen: %s: %s\n", file.c_str(), error.c_str());
        return false;
    }
    return true;
}

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: animalgen STREAMING_ASSETS_FOLDER [RESOURCES_FOLDER]\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "Resources" / "BigAnimalImage";
    std::filesystem::create_directories(folder);
    const auto& list = faunix::cards::animals();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (!write(folder / (std::to_string(i) + ".vorn"), list[i], 512)) return 1;
    if (argc == 3) {
        const std::filesystem::path quiz = std::filesystem::path(argv[2]) / "QuizImage";
        std::filesystem::create_directories(quiz);
        for (const auto& animal : list)
            if (!write(quiz / (animal.target + ".png"), animal, 256)) return 1;
    }
    return 0;
}
