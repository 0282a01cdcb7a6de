// The announcement cache of 50 announcements written to and read from the object-graph format,
// and one frame of the announcement pager with 10 pages while it glides (allocations counted).

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "announcements/NotifData.h"
#include "announcements/UIScrollSnap.h"
#include "app/scenes/InterfaceBuilders.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/io/Nrbf.h"
#include "platform/ui/RectTransform.h"

namespace {

// Both cache benchmarks build their data here. It depends only on the loop index, so each call
// gives the same list and the byte count can be compared between runs.
faunix::NotifResponseData cacheOf50() {
    faunix::NotifResponseData list;
    list.code = 200;
    list.success = true;
    list.messages = std::vector<std::string>{"OK"};
    std::vector<faunix::NotifData> data;
    for (int i = 0; i < 50; ++i) {
        faunix::NotifData d;
        const std::string n = std::to_string(i);
        d.title = "Announcement number " + n;
        d.started_at = "2026-01-01 00:00:00";
        d.expired_at = "2026-12-31 23:59:59";
        // Dereferences the three optionals, so it has to stay below the lines that set them. The
        // number in the title keeps the 50 ids distinct, as the dates are the same throughout.
        d.id = *d.started_at + *d.expired_at + *d.title;
        // Odd entries hold a time and even ones nothing, 25 of each, so the format handles both a
        // present and an absent value.
        d.first_spawn_at = i % 2 ? std::optional<std::string>("1772445600") : std::nullopt;
        d.messages = std::vector<std::string>{"The first line of announcement " + n, "",
                                              "A third line, somewhat longer than the others."};
        d.button_text = "Next";
        d.image = "https://content.faunix.example/notif-pictures/picture" + n + ".png?v=1";
        d.imageName = "picture" + n + ".png";
        d.localImagePath = "/data/user/0/com.faunix.app/files/notif/" + *d.imageName;
        // Multiples of 3 (0, 3, ... 48, 17 in all) get an empty string, which is still a present
        // value, unlike the nullopt above.
        d.url = i % 3 ? "https://faunix.example/news/" + n : "";
        d.alreadySpawned = i % 5 == 0;
        data.push_back(std::move(d));
    }
    list.data = std::move(data);
    return list;
}

// The list is built before the loop, so only the writing is timed. Each pass fills a new vector,
// so allocating and freeing the output is part of the figure.
void BM_NrbfWriteCacheOf50(benchmark::State& state) {
    const faunix::NotifResponseData list = cacheOf50();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::vector<std::uint8_t> out = engine::nrbf::write(list);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_NrbfWriteCacheOf50)->Unit(benchmark::kMicrosecond);

void BM_NrbfReadCacheOf50(benchmark::State& state) {
    // Encoded once outside the loop, so the read figure holds no writing.
    const std::vector<std::uint8_t> bytes = engine::nrbf::write(cacheOf50());
    for (auto _ : state) {
        auto back = engine::nrbf::read<faunix::NotifResponseData>(bytes);
        if (!back.ok || back.value->data->size() != 50) state.SkipWithError("the cache did not read back");
        benchmark::DoNotOptimize(back.value->data->data());
    }
}
BENCHMARK(BM_NrbfReadCacheOf50)->Unit(benchmark::kMicrosecond);

void BM_ScrollSnapFrame10Pages(benchmark::State& state) {
    using builders::uiObject;
    engine::Engine e;
    faunix::UIScrollSnap* snap = nullptr;
    engine::RectTransform* panel = nullptr;
    {
        // The inner block ends this scope before any frame runs. What the timed loop needs later
        // is kept in the pointers declared outside it.
        engine::Engine::BuildScope scope(e);
        engine::GameObject& canvas = builders::screenCanvas(e.activeScene());
        engine::GameObject& viewport = uiObject(canvas, "Viewport", {.5f, .5f}, {.5f, .5f}, {}, {900, 560});
        engine::GameObject& center = uiObject(viewport, "Center", {.5f, .5f}, {.5f, .5f}, {}, {10, 10});
        engine::GameObject& p = uiObject(viewport, "Panel", {0, .5f}, {0, .5f}, {}, {900, 560});
        panel = p.getComponent<engine::RectTransform>();
        // The pivot is put on the left edge, where the anchors are too, so x = 0 lines the panel's
        // left edge up with the viewport's.
        panel->pivot = {0, .5f};
        snap = &viewport.addComponent<faunix::UIScrollSnap>();
        snap->_Center = *center.getComponent<engine::RectTransform>();
        snap->_Panel = *panel;
        for (int i = 0; i < 10; ++i) {
            // Pages are 900 wide and 940 apart, which leaves a gap of 40. The 450 is half a page:
            // page 0 is centred at 450, page 4 at 4210, and page i fills the viewport when the
            // panel stands at -940 * i.
            engine::GameObject& page =
                uiObject(p, "Page" + std::to_string(i), {0, .5f}, {0, .5f}, {i * 940.f + 450, 0}, {900, 560});
            snap->AddItem(*page.getComponent<engine::RectTransform>());
        }
    }
    // The first frames run before the count is taken, so allocations made at start-up are not
    // charged to the glide.
    e.runFrames(2);
    // The loop calls update() directly and never steps the engine, so the frame time is set by
    // hand to that of 60 fps.
    e.time().deltaTime = 1.f / 60;
    const long long before = bench::allocationCount();
    for (auto _ : state) {
        // Far from the page it heads for, so every frame glides (the watcher is not involved).
        panel->anchoredPosition.x = -4 * 940.f - 400;
        // The position is put back on each pass because update() moves the panel. It is -4160,
        // between page 4 at -3760 and page 5 at -4700, 400 from the nearer one.
        snap->update();
    }
    state.counters["allocs/frame"] =
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ScrollSnapFrame10Pages)->Unit(benchmark::kNanosecond);

}  // namespace
