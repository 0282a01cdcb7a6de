// Text layout: the longest library description of a language laid out in the library view's
// description box as the renderer does it at 1280 x 720 (broken into lines, measured, fitted),
// and the right-to-left wrapping the catalogue applies to an Arabic description before that.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/App.h"
#include "localisation/VornlangDataJSON.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/io/Json.h"
#include "platform/ui/RtlShaper.h"
#include "platform/ui/TextLayout.h"

namespace {

// The longest description of the language, in characters.
std::string longestDescription(const std::string& language) {
    engine::Engine e;
    e.service<engine::Resources>().setRoot(faunix::App::defaultAssetsFolder() / "Resources");
    const auto text = e.service<engine::Resources>().loadText("animal_" + language + "_desc");
    const auto read = engine::fromJson<faunix::VornlangDataJSON>(text.value_or(""));
    std::string longest;
    std::size_t most = 0;
    for (const faunix::VornlangItemList& entry : read.value.data) {
        const std::string& desc = entry.GetValue("desc");
        std::size_t characters = 0;
        for (unsigned char c : desc) characters += (c & 0xC0) != 0x80;
        if (characters > most) most = characters, longest = desc;
    }
    return longest;
}

// The description box of the library view at 1280 x 720: 640 x 460 at 24 on a 1920 x 1080 canvas.
constexpr float scale = 720.f / 1080.f;
const engine::TextBox box{640 * scale, 460 * scale, 16, engine::legibleMinimum(720)};

void layOut(benchmark::State& state, const std::string& text) {
    engine::Engine e;
    engine::TextLayout& layout = e.service<engine::TextLayout>();
    engine::TextBlock block;
    layout.fit(text, "DejaVuSans", box, block);  // fonts opened, the break iterator made
    for (auto _ : state) {
        layout.fit(text, "DejaVuSans", box, block);
        benchmark::DoNotOptimize(block.lines.data());
    }
    state.counters["lines"] = static_cast<double>(block.lines.size());
    state.counters["px"] = block.pixelSize;
    state.counters["fits"] = block.fits;
    state.counters["bytes"] = static_cast<double>(text.size());
}

void BM_LayOutLongestJapaneseDescription(benchmark::State& state) { layOut(state, longestDescription("japanese")); }
BENCHMARK(BM_LayOutLongestJapaneseDescription);

void BM_LayOutLongestArabicDescription(benchmark::State& state) {
    engine::Engine e;
    // As the catalogue hands it to the label: in display order, broken to the box's width.
    const std::string display = e.service<engine::RtlShaper>().convertWithWordWrap(
        longestDescription("arabic"), box.width * .95f, engine::TextStyle{"DejaVuSans", box.pixelSize});
    layOut(state, display);
}
BENCHMARK(BM_LayOutLongestArabicDescription);

void BM_WrapLongestArabicDescription(benchmark::State& state) {
    engine::Engine e;
    engine::RtlShaper& shaper = e.service<engine::RtlShaper>();
    const std::string logical = longestDescription("arabic");
    const engine::TextStyle style{"DejaVuSans", box.pixelSize};
    for (auto _ : state) benchmark::DoNotOptimize(shaper.convertWithWordWrap(logical, box.width * .95f, style));
}
BENCHMARK(BM_WrapLongestArabicDescription);

}  // namespace
