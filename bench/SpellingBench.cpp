// The spelling game on the bundled content: building a stage with its 512 x 512 picture read and
// decoded, and a frame while a letter is dragged over the row.

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "app/App.h"
#include "app/scenes/SpellingScene.h"
#include "games/spelling/checkSpelling.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

// The game's screen with the repository's content as the data folder.
struct SpellingScreen {
    // One engine per screen; game points to a component inside it and must not outlive it.
    engine::Engine e;
    faunix::checkSpelling* game = nullptr;

    SpellingScreen() {
        e.application().dataPath = faunix::App::defaultAssetsFolder().string();
        e.scenes().add(spellingSceneName, buildSpellingScene);
        e.scenes().loadScene(spellingSceneName);
        e.runFor(0.5);
        game = e.find("Canvas")->getComponent<faunix::checkSpelling>();
    }
    // Gives the middle of an object's rectangle in screen coordinates, the form the touch input
    // takes. The path must name an object in the scene, as the result of find is used directly.
    engine::Vector2 centre(const char* path) {
        const engine::RectFrame frame = engine::rectFrame(*e.find(path));
        return frame.toScreen(frame.rect).center();
    }
};

// Each iteration moves to the next stage and wraps at the end of listAnimal; with three animals
// the order is 0, 1, 2, 0.
void BM_BuildStageWithItsPicture(benchmark::State& state) {
    SpellingScreen s;
    engine::Image& picture = *s.e.find("Canvas/AnimalPicture")->getComponent<engine::Image>();
    std::int32_t stage = 0;
    for (auto _ : state) {
        s.game->posStage = stage;
        stage = (stage + 1) % static_cast<std::int32_t>(s.game->listAnimal.size());
        const auto before = picture.sprite;
        s.game->getAnimalImage();
        // The picture counts as loaded once the sprite differs from the one shown before. The
        // frames stepped while waiting, ten at most, are part of the measured time.
        for (int frame = 0; frame < 10 && picture.sprite == before; ++frame) s.e.step();
        if (picture.sprite == before) state.SkipWithError("the picture did not load");
    }
}
BENCHMARK(BM_BuildStageWithItsPicture)->Unit(benchmark::kMillisecond);

void BM_FrameWhileDraggingALetter(benchmark::State& state) {
    SpellingScreen s;
    engine::Input& input = s.e.input();
    const engine::Vector2 from = s.centre("Canvas/GamePanel/Tray/Tile0");
    const engine::Vector2 over = s.centre("Canvas/GamePanel/Row/Slot0");
    // The press and the first move each get a frame of their own, so the game handles the start of
    // the drag before the letter is moved. The touch is never ended, which keeps the letter held
    // through every measured frame.
    input.touchBegin(0, from);
    s.e.step();
    input.touchMove(0, over);
    s.e.step();
    float x = 0;
    const long long before = bench::allocationCount();
    for (auto _ : state) {
        // Sweeps the finger to the right of the first slot by 7 a frame, so that every frame has a
        // new position. The offset reaches 602, the first value above 600, and then goes back to
        // 0.
        x = x > 600 ? 0 : x + 7;
        input.touchMove(0, {over.x + x, over.y});
        s.e.step();
    }
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(bench::allocationCount() - before) /
                                                        static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FrameWhileDraggingALetter)->Unit(benchmark::kMicrosecond);

}  // namespace
