// iconsgen: draws the app's icons into the built-in resources.
//
//   iconsgen RESOURCES_FOLDER
//
// Writes icons/<name>.png (128 x 128, transparent corners) for every icon of icons/IconArt.h.
//
// It has no target of its own; from the repository, after a build in build/:
//   g++ -std=c++20 -O2 -Isrc -Itools tools/icons/IconArt.cpp tools/icons/iconsgen_main.cpp \
//       build/libfaunix_platform.a -lstb -lsqlite3 -lcurl -lcrypto -lfribidi -lsndfile -lfreetype \
//       -lunistring -lavformat -lavcodec -lavutil -lswscale -lpng16 -ljpeg -lharfbuzz -lpthread -o build/iconsgen &&
//       build/iconsgen assets/Resources

#include <cstdio>
#include <filesystem>

#include "icons/IconArt.h"
#include "platform/io/Files.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: iconsgen RESOURCES_FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "icons";
    std::filesystem::create_directories(folder);
    for (const std::string& name : faunix::icons::iconNames()) {
        const std::string file = (folder / (name + ".png")).string();
        std::string error;
        const auto png = faunix::icons::drawIcon(name).encodePng();
        if (png.empty() || !engine::files::writeAtomic(file, png, &error)) {
            std::fprintf(stderr, "iconsgen: %s: %s\n", file.c_str(), error.c_str());
            return 1;
        }
    }
    return 0;
}
