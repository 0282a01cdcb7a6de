// The counting operator new below pairs malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include "BenchSupport.h"

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <new>

#include "app/App.h"
#include "app/scenes/MainScene.h"
#include "platform/Engine.h"

namespace bench {

namespace {

std::atomic<long long> allocations{0};

class Idle : public engine::Component {
public:
    void update() override { ++ticks; }
    void lateUpdate() override { ++ticks; }
    int ticks = 0;
};

}  // namespace

long long allocationCount() { return allocations.load(); }

std::unique_ptr<engine::Engine> idleEngine(int objects) {
    auto e = std::make_unique<engine::Engine>();
    {
        engine::Engine::BuildScope scope(*e);
        for (int i = 0; i < objects; ++i) e->activeScene().createObject("o").addComponent<Idle>();
    }
    e->runFrames(3);
    return e;
}

double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void openMainScene(engine::Engine& engine, const std::filesystem::path& persistent) {
    std::filesystem::create_directories(persistent);
    engine.application().persistentDataPath = persistent.string();
    engine.application().streamingAssetsPath = (faunix::App::defaultAssetsFolder() / "StreamingAssets").string();
    engine.scenes().add("CardBoardPlusNewAnimal", buildMainScene);
    engine.scenes().loadScene("CardBoardPlusNewAnimal");
    engine.runFrames(5);
}

}  // namespace bench

void* operator new(std::size_t size) {
    ++bench::allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
