// Drawing cost: a 1280x720 frame of the main scene (camera frame behind, five animals on their
// cards, the whole interface) headless on llvmpipe with two threads; the same with camera
// pictures of other sizes than the screen; the engine's own part of it (the draw lists); and
// laying out and drawing the library's Arabic description.
//
//   drawnFrameCameraPicture/W/H/PW/PH   a W x H frame behind which a PW x PH camera picture is
//                                       scaled to fill the view: 1280x720 with the same size,
//                                       960x540 (the bundled video), 640x480 (a common webcam);
//                                       1920x1080 with 1280x720. cpu/frame_ms: the process's CPU
//                                       time (every drawing thread) per frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "BenchSupport.h"
#include "app/App.h"
#include "app/scenes/MainScene.h"
#include "platform/ar/ImageTargetTracker.h"
#include "platform/core/CameraFrame.h"
#include "platform/core/Engine.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"
#include "platform/render/Graphics.h"
#include "platform/render/TextAtlas.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RtlShaper.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"

namespace {

void drawnMainSceneFrame(benchmark::State& state) {
    bench::DrawnMainScene run;
    // The first frame as a PNG (the same frame in every run), to compare two builds' pictures
    // with `compare -metric AE`.
    if (const char* file = std::getenv("FAUNIX_BENCH_SNAPSHOT"); file && *file) {
        run.newCameraFrame();
        run.e.step();
        run.graphics.screen().savePng(file);
    }
    for (auto _ : state) {
        run.newCameraFrame();
        run.e.step();
        run.graphics.finish();
    }
    state.counters["items"] = run.graphics.stats().sceneItems;
    state.counters["uiQuads"] = run.graphics.stats().uiQuads;
}
BENCHMARK(drawnMainSceneFrame)->Unit(benchmark::kMillisecond)->Apply(bench::fixedOrMinTime2);

void drawnFrameCameraPicture(benchmark::State& state) {
    bench::DrawnMainScene run(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                              static_cast<int>(state.range(2)), static_cast<int>(state.range(3)));
    double cpu = 0;
    for (auto _ : state) {
        const double before = bench::processSeconds();
        run.newCameraFrame();
        run.e.step();
        run.graphics.finish();
        cpu += bench::processSeconds() - before;
    }
    state.counters["cpu/frame_ms"] = cpu * 1000 / static_cast<double>(state.iterations());
}
BENCHMARK(drawnFrameCameraPicture)
    ->ArgNames({"w", "h", "pw", "ph"})
    ->Args({1280, 720, 1280, 720})
    ->Args({1280, 720, 960, 540})
    ->Args({1280, 720, 640, 480})
    ->Args({1920, 1080, 1280, 720})
    ->Unit(benchmark::kMillisecond)
    ->Apply(bench::fixedOrMinTime2);

void mainSceneDrawLists(benchmark::State& state) {
    bench::DrawnMainScene run;
    run.graphics.buildDrawLists();
    const long long before = bench::allocationCount();
    for (auto _ : state) run.graphics.buildDrawLists();
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(bench::allocationCount() - before) /
                                                        static_cast<double>(state.iterations()));
}
BENCHMARK(mainSceneDrawLists)->Unit(benchmark::kMicrosecond);

// The lion's description in Arabic, in display order and wrapped as the library view wraps it,
// laid out anew and drawn every frame (one character changes each time).
void arabicDescription(benchmark::State& state) {
    engine::Engine e;
    auto& graphics = bench::startGraphics(e);
    const auto json =
        engine::files::readText(faunix::App::defaultAssetsFolder() / "Resources" / "animal_arabic_desc.json");
    const std::string marker = "\"desc\",\n     \"value\": \"";
    const std::size_t lion = json->find("\"lion\"");
    const std::size_t at = json->find(marker, lion) + marker.size();
    const std::string logical = json->substr(at, json->find('"', at) - at);
    engine::TextStyle style{"DejaVuSans", 36};
    const std::string display = e.service<engine::RtlShaper>().convertWithWordWrap(logical, 900, style);
    engine::Text* label = nullptr;
    {
        engine::Engine::BuildScope build(e);
        engine::GameObject& canvas = e.activeScene().createObject("Canvas");
        canvas.addComponent<engine::RectTransform>();
        canvas.addComponent<engine::Canvas>();
        engine::GameObject& text = canvas.createChild("Description");
        auto& rt = text.addComponent<engine::RectTransform>();
        rt.sizeDelta = {900, 500};
        label = &text.addComponent<engine::Text>();
        label->font = "DejaVuSans";
        label->fontSize = 36;
        label->alignment = engine::TextAnchor::UpperRight;
    }
    label->text = display;
    e.runFrames(2);
    bool flip = false;
    for (auto _ : state) {
        label->text = display + (flip ? "." : "");
        flip = !flip;
        e.step();
        graphics.finish();
    }
}
BENCHMARK(arabicDescription)->Unit(benchmark::kMicrosecond);

// The floor under the two above: a 1280x720 frame with nothing in it but its clear, drawn and
// waited for. On a software renderer this is mostly memory bandwidth and thread hand-offs.
void emptyFrame(benchmark::State& state) {
    engine::Engine e;
    auto& graphics = bench::startGraphics(e);
    e.runFrames(2);
    for (auto _ : state) {
        e.step();
        graphics.finish();
    }
}
BENCHMARK(emptyFrame)->Unit(benchmark::kMicrosecond)->Apply(bench::fixedOrDefault);

// The layout alone (shaping, wrapping, glyph placement; glyphs already in the atlas).
void arabicDescriptionLayout(benchmark::State& state) {
    engine::Engine e;
    const auto json =
        engine::files::readText(faunix::App::defaultAssetsFolder() / "Resources" / "animal_arabic_desc.json");
    const std::string marker = "\"desc\",\n     \"value\": \"";
    const std::size_t at = json->find(marker, json->find("\"lion\"")) + marker.size();
    const std::string display = e.service<engine::RtlShaper>().convertWithWordWrap(
        json->substr(at, json->find('"', at) - at), 900, engine::TextStyle{"DejaVuSans", 36});
    engine::TextAtlas atlas(e.service<engine::TextLayout>());
    std::vector<engine::GlyphQuad> quads;
    for (auto _ : state) {
        quads.clear();
        atlas.layout(display, "DejaVuSans", engine::TextBox{900, 500, 36, 36}, engine::TextAnchor::UpperRight, quads);
    }
    state.counters["glyphs"] = static_cast<double>(quads.size());
}
BENCHMARK(arabicDescriptionLayout)->Unit(benchmark::kMicrosecond);

}  // namespace
