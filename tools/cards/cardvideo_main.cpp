// cardvideo: writes the camera test videos of our cards, with their true corners beside them.
//
//   cardvideo STREAMING_ASSETS_FOLDER OUTPUT_FOLDER NAME...
//
// For each NAME ("pan", "short", "play", "table", "feeding", "motion", "entry", "light", "empty"; see cards/CardVideo.h) writes OUTPUT_FOLDER/NAME.avi and
// OUTPUT_FOLDER/NAME.avi.truth. The tests and the bench make theirs in the build tree themselves.

#include <cstdio>
#include <filesystem>
#include <string>

#include "cards/CardVideo.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: cardvideo STREAMING_ASSETS_FOLDER OUTPUT_FOLDER NAME...\n");
        return 2;
    }
    const std::filesystem::path assets = argv[1], output = argv[2];
    for (int i = 3; i < argc; ++i) {
        const auto spec = faunix::cards::standardVideo(argv[i], assets);
        if (!spec) {
            std::fprintf(stderr, "cardvideo: no video named %s\n", argv[i]);
            return 2;
        }
        std::string error;
        if (!faunix::cards::writeVideo(*spec, output / (std::string(argv[i]) + ".avi"), &error)) {
            std::fprintf(stderr, "cardvideo: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
