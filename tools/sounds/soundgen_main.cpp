// soundgen: synthesises the app's animal calls and the card's chime (sounds/CallRecipe.h).
//
//   soundgen SOUNDS_FOLDER [--missing] [--sheet FILE.png]
//
// Writes SOUNDS_FOLDER/<name>.wav (44.1 kHz mono, 16-bit) for every call and prints one line per
// call: its length, integrated loudness, peak and how much the limiter took off its peaks.
// --missing writes only the calls that have no file yet (the build runs it so; it prints nothing
// when none is missing). --sheet also draws the spectrogram sheet of the files as written
// (sounds/CallSheet.h). `make sounds` runs
//   build/soundgen assets/Resources/sounds --sheet build/sounds/sheet.png

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/AudioClip.h"
#include "platform/ui/Fonts.h"
#include "sounds/CallRecipe.h"
#include "sounds/CallSheet.h"
#include "sounds/CallSynthesiser.h"
#include "sounds/Loudness.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: soundgen SOUNDS_FOLDER [--missing] [--sheet FILE.png]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::filesystem::path folder = argv[1];
    bool onlyMissing = false;
    std::filesystem::path sheetFile;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--missing")
            onlyMissing = true;
        else if (arg == "--sheet" && i + 1 < argc)
            sheetFile = argv[++i];
        else
            return usage();
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);

    using namespace faunix::sounds;
    for (const CallRecipe& recipe : callRecipes()) {
        const std::filesystem::path file = folder / (recipe.name + ".wav");
        if (onlyMissing && std::filesystem::exists(file)) continue;
        std::vector<float> samples = renderCall(recipe);
        // How far the peaks stood above the ceiling at the target loudness: what the limiter took off.
        const double crest = 20 * std::log10(samplePeak(samples)) - integratedLoudness(samples, callRate);
        const double limited = std::max(0.0, crest - (20 * std::log10(peakCeiling) - targetLoudness));
        finishCall(samples);
        engine::AudioClip clip(recipe.name, callRate, 1, std::move(samples));
        std::string error;
        if (!clip.saveWav(file, &error)) {
            std::fprintf(stderr, "soundgen: %s: %s\n", file.c_str(), error.c_str());
            return 1;
        }
        std::printf("soundgen: %-10s %.2f s  %6.2f LUFS  peak %6.2f dBFS  limited by %.1f dB\n", recipe.name.c_str(),
                    clip.length(), integratedLoudness(clip.samples(), callRate),
                    20 * std::log10(samplePeak(clip.samples())), limited);
    }

    if (!sheetFile.empty()) {
        std::vector<SheetEntry> entries;
        for (const CallRecipe& recipe : callRecipes()) {
            std::string error;
            const auto clip = engine::AudioClip::loadFile(folder / (recipe.name + ".wav"), &error);
            if (!clip) {
                std::fprintf(stderr, "soundgen: %s\n", error.c_str());
                return 1;
            }
            entries.push_back({recipe.name, clip->samples(), clip->frequency()});
        }
        std::filesystem::create_directories(sheetFile.parent_path().empty() ? "." : sheetFile.parent_path(), ec);
        std::string error;
        if (!drawSheet(entries, engine::Fonts()).savePng(sheetFile, &error)) {
            std::fprintf(stderr, "soundgen: %s: %s\n", sheetFile.c_str(), error.c_str());
            return 1;
        }
        std::printf("soundgen: sheet %s\n", sheetFile.c_str());
    }
    return 0;
}
