#include "app/CameraInput.h"

#include <algorithm>
#include <vector>

#include "platform/ar/CameraTracker.h"
#include "platform/ar/ImageTargetTracker.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/media/LiveCamera.h"
#include "platform/media/VideoCamera.h"
#include "platform/world/Camera.h"

namespace faunix {

namespace fs = std::filesystem;

namespace {

// A view needs the camera while it has cards to find or shows the camera's picture.
bool cameraWanted(engine::Engine& engine) {
    if (engine.service<engine::ImageTargetTracker>().hasActiveTargets()) return true;
    const engine::Camera* view = engine::Camera::main(engine);
    return view && view->showCameraFeed;
}

// Pauses the camera while no view needs it. Created before the camera, so it decides before the
// camera's frame.
class CameraGate : public engine::EngineSystem {
public:
    explicit CameraGate(engine::Engine& owner) : engine(owner) {}
    void beginFrame() override {
        if (auto* camera = engine.findService<engine::VideoCamera>()) camera->setPaused(!cameraWanted(engine));
    }

private:
    engine::Engine& engine;
};

// The AR scenes are modelled with a card about 1.5 units wide: an animal (some 1.4 long) stands on
// it with its name plate over the card's label. The printed cards are 6 cm wide.
constexpr float sceneUnitsPerMetre = 25;

bool loadCardDatasets(engine::Engine& engine, std::string* error) {
    engine::CameraTracker& tracker = engine.service<engine::CameraTracker>();
    tracker.setSceneScale(sceneUnitsPerMetre);
    const fs::path folder = fs::path(engine.application().streamingAssetsPath) / "Vuforia";
    std::vector<fs::path> descriptions;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".xml") descriptions.push_back(entry.path());
    std::sort(descriptions.begin(), descriptions.end());
    for (const fs::path& xml : descriptions) {
        if (tracker.hasDataset(xml.stem().string())) continue;
        if (!tracker.loadDataset(xml, error)) return false;
    }
    return true;
}

}  // namespace

bool startCamera(engine::Engine& engine, const fs::path& video, std::string* error, bool looping) {
    engine.service<CameraGate>();
    if (!loadCardDatasets(engine, error)) return false;
    engine::VideoCamera& camera = engine.service<engine::VideoCamera>();
    camera.setLooping(looping);
    if (!camera.play(video, error)) return false;
    camera.setPaused(!cameraWanted(engine));
    return true;
}

bool startLiveCamera(engine::Engine& engine, const std::string& device, std::string* error) {
    return loadCardDatasets(engine, error) && engine.service<engine::LiveCamera>().open(device, error);
}

bool loopCamera(engine::Engine& engine) {
    auto* camera = engine.findService<engine::VideoCamera>();
    if (!camera || !camera->playing()) return false;
    camera->setLooping(true);
    return true;
}

void stopCamera(engine::Engine& engine) {
    if (auto* camera = engine.findService<engine::VideoCamera>()) camera->stop();
    if (auto* camera = engine.findService<engine::LiveCamera>()) camera->stop();
}

}  // namespace faunix
