// flaggen: draws the language flags into the app's assets.
//
//   flaggen ASSETS_FOLDER
//
// Writes Resources/<language>Flag.png for every language and Resources/Flag.png (the neutral
// picture), and the same pictures as StreamingAssets/Resources/info/<language>Flag.vorn for the
// screens that read them as files.

#include <cstdio>
#include <filesystem>
#include <string>

#include "flags/FlagArt.h"
#include "platform/io/Files.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: flaggen ASSETS_FOLDER\n");
        return 2;
    }
    const fs::path assets = argv[1];
    const fs::path info = assets / "StreamingAssets" / "Resources" / "info";
    fs::create_directories(info);
    for (const char* language : {"english", "japanese", "korean", "turkish", "arabic", "persian", "hebrew", "thai",
                                 "spanish", "french", "german", "chinese", "bahasa", "italian", ""}) {
        const engine::Texture flag = faunix::flags::drawFlag(language);
        const std::vector<std::uint8_t> png = flag.encodePng();
        std::string error;
        if (png.empty() || !engine::files::writeAtomic(assets / "Resources" / (flag.name() + ".png"), png, &error) ||
            (*language && !engine::files::writeAtomic(info / (flag.name() + ".vorn"), png, &error))) {
            std::fprintf(stderr, "flaggen: %s: %s\n", flag.name().c_str(), error.c_str());
            return 1;
        }
    }
    return 0;
}
