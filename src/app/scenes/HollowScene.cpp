// The hollow mode scene "Hollowmode" (the AR menu's second tools panel): one animal at a time in
// four views around the middle of the screen, for a see-through pyramid laid on the device: each
// view stands with its feet towards the middle and its head towards its own edge of the screen.
//
//   Sets        (hollowMode.objEdit3, hidden until the mode's start wait) a set per letter animal,
//               named after it, only set 0 shown. Each set has four views "View0".."View3" turned
//               a quarter turn apart about the middle: child 0 "Plate", child 1 "Holder" (scaled by
//               a pinch) with "Model" (facing the viewer) and its HollowControl below it, so the
//               four move together.
//   Hollow      hollowMode; "Back" the back key (to scene index 1).
//   Canvas      "PreviousButton" and "NextButton" (changeAnimal 1 and 0) and "BackButton"
//               (backScene: straight back to the AR scene with the feeding cards), all icons.

#include <string>

#include "app/scenes/InterfaceBuilders.h"
#include "app/scenes/MainScene.h"
#include "app/scenes/MainSceneCatalogue.h"
#include "app/scenes/NavigationScenes.h"
#include "interaction/HollowControl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/world/Camera.h"
#include "platform/world/Renderer.h"
#include "shell/backCardboard.h"
#include "tracking/hollowMode.h"

namespace {

using namespace builders;

using engine::GameObject;

constexpr int letterAnimals = 26;
constexpr float viewDistance = 1.0f;  // from the middle to each view's feet
constexpr float depth = 7;            // the views' plane in front of the camera

void buildView(GameObject& set, const std::string& model, std::size_t index) {
    GameObject& view = set.createChild("View" + std::to_string(index));
    const float turn = 90.0f * static_cast<float>(index);
    view.transform().setLocalEulerAngles({0, 0, turn});
    GameObject& plate = view.createChild("Plate");
    plate.transform().setLocalPosition({0, viewDistance, 0});
    plate.addComponent<engine::MeshRenderer>().mesh = "NamePlate";
    GameObject& holder = view.createChild("Holder");
    holder.transform().setLocalPosition({0, viewDistance, 0});
    GameObject& animal = holder.createChild("Model");
    animal.transform().setLocalEulerAngles({0, 180, 0});  // facing the viewer
    animal.addComponent<engine::SkinnedMeshRenderer>().mesh = model;
    animal.addComponent<faunix::HollowControl>();
}

}  // namespace

void buildHollowScene(engine::Scene& scene) {
    useBuiltInResources(scene.engine());
    GameObject& camera = scene.createObject("Camera");
    camera.setTag("MainCamera");
    camera.addComponent<engine::Camera>();

    GameObject& sets = scene.createObject("Sets");
    sets.transform().setLocalPosition({0, 0, depth});
    const auto& animals = mainscene::catalogueAnimals();
    for (int letter = 0; letter < letterAnimals; ++letter) {
        const std::string& model = animals[static_cast<std::size_t>(letter)].name;
        GameObject& set = sets.createChild(model);
        for (std::size_t view = 0; view < faunix::hollowMode::viewCount; ++view) buildView(set, model, view);
        set.setActive(letter == 0);
    }
    sets.setActive(false);

    auto& mode = scene.createObject("Hollow").addComponent<faunix::hollowMode>();
    mode.objEdit3 = sets;
    scene.createObject("Back").addComponent<faunix::backCardboard>();

    GameObject& canvas = screenCanvas(scene);
    faceButton(canvas, "PreviousButton", iconFace("previous"), {0, 0}, {120, 120}, {140, 140}, mode, "changeAnimal", 1);
    faceButton(canvas, "NextButton", iconFace("next"), {1, 0}, {-120, 120}, {140, 140}, mode, "changeAnimal", 0);
    faceButton(canvas, "BackButton", iconFace("back"), {0, 1}, {120, -80}, {140, 100}, mode, "backScene");
}
