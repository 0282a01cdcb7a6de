// The counting operator new below pairs malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include "BenchSupport.h"

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <new>

#include <stdexcept>
#include <string>

#include <unistd.h>

#include "app/App.h"
#include "app/scenes/MainScene.h"
#include "platform/ar/ImageTargetTracker.h"
#include "platform/core/Engine.h"
#include "platform/render/Graphics.h"

namespace bench {

namespace {

// Atomic because operator new may run on several threads at once. It is initialised at compile
// time, so it is ready for allocations made by static constructors before main.
std::atomic<long long> allocations{0};

class Idle : public engine::Component {
public:
    void update() override { ++ticks; }
    void lateUpdate() override { ++ticks; }
    int ticks = 0;
};

}  // namespace

// The count never goes down, since the deletes leave it alone. Callers read it before and after
// their work and take the difference.
long long allocationCount() { return allocations.load(); }

namespace {
// A positive count in the environment wins over minSeconds. An unset variable, zero, a negative
// number or text such as "abc" (which atoll turns into 0) falls through to minSeconds, and a
// minSeconds of 0 leaves the benchmark's settings untouched.
void fixedOr(benchmark::internal::Benchmark* b, double minSeconds) {
    const char* value = std::getenv("FAUNIX_BENCH_ITERATIONS");
    const long long iterations = value ? std::atoll(value) : 0;
    if (iterations > 0)
        b->Iterations(static_cast<benchmark::IterationCount>(iterations));
    else if (minSeconds > 0)
        b->MinTime(minSeconds);
}
}  // namespace

void fixedOrDefault(benchmark::internal::Benchmark* b) { fixedOr(b, 0); }
void fixedOrMinTime2(benchmark::internal::Benchmark* b) { fixedOr(b, 2); }
void fixedOrMinTime3(benchmark::internal::Benchmark* b) { fixedOr(b, 3); }

// The components do almost nothing, so the time measured on this engine is mostly the cost of
// visiting them. The three frames get first-frame work done before the caller starts its clock.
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

// Adds up the time of all threads, so it can run faster than the wall clock: two busy threads add
// about two seconds per second.
double processSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

engine::Graphics& startGraphics(engine::Engine& e, int width, int height) {
    // The final 0 keeps a value that is already set. This has to come before the graphics start,
    // when the driver reads it.
    setenv("LP_NUM_THREADS", "2", 0);
    e.application().screenWidth = width;
    e.application().screenHeight = height;
    auto& graphics = e.service<engine::Graphics>();
    std::string error;
    if (!graphics.startHeadless(&error)) throw std::runtime_error(error);
    return graphics;
}

// Members are initialised in the order the struct declares them, so e must stay declared before
// graphics, whose initialiser uses it. The process id in the folder name keeps simultaneous runs
// apart. The picture has 3 bytes a pixel, 2,764,800 at 1280x720.
DrawnMainScene::DrawnMainScene(int width, int height, int pictureW, int pictureH)
    : persistent(std::filesystem::temp_directory_path() / ("faunix-draw-bench-" + std::to_string(::getpid()))),
      graphics(startGraphics(e, width, height)),
      picture{
          pictureW, pictureH,
          std::vector<std::uint8_t>(static_cast<std::size_t>(pictureW) * static_cast<std::size_t>(pictureH) * 3, 90)},
      pictureWidth(pictureW),
      pictureHeight(pictureH) {
    openMainScene(e, persistent);
    auto& tracker = e.service<engine::ImageTargetTracker>();
    for (const char* card : {"Ant", "Lion", "EduDog", "EduWhale", "Orca"}) tracker.report(card, true);
    newCameraFrame();
    e.runFor(3.5);  // the loading overlay has gone; every model and glyph is loaded
}

DrawnMainScene::~DrawnMainScene() {
    // The error_code overload reports failure without throwing, which a destructor must not do.
    std::error_code ignored;
    std::filesystem::remove_all(persistent, ignored);
}

// submit may leave another buffer in picture, so its size is set again from the stored width and
// height. The 90 fills only bytes that resize adds; the rest keep their old content.
void DrawnMainScene::newCameraFrame() {
    picture.width = pictureWidth;
    picture.height = pictureHeight;
    // The buffer handed back by the last submit.
    picture.rgb.resize(static_cast<std::size_t>(pictureWidth) * static_cast<std::size_t>(pictureHeight) * 3, 90);
    e.service<engine::CameraFrame>().submit(picture, e.time().time);
}

void openMainScene(engine::Engine& engine, const std::filesystem::path& persistent) {
    std::filesystem::create_directories(persistent);
    // Both folders are set before the scene is loaded, so its objects find them from their first
    // frame.
    engine.application().persistentDataPath = persistent.string();
    engine.application().streamingAssetsPath = (faunix::App::defaultAssetsFolder() / "StreamingAssets").string();
    engine.scenes().add("CardBoardPlusNewAnimal", buildMainScene);
    engine.scenes().loadScene("CardBoardPlusNewAnimal");
    engine.runFrames(5);
}

}  // namespace bench

// The default array new calls this one, so arrays are counted too. A size of 0 asks for 1 byte,
// because malloc(0) may return null and that would be taken for a lack of memory. Nothing in here
// may use new, or it would call itself.
void* operator new(std::size_t size) {
    ++bench::allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
