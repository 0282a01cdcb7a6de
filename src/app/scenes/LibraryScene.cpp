#include "app/scenes/LibraryScene.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "app/scenes/InterfaceBuilders.h"
#include "audio/PlayAudio.h"
#include "audio/streamAudio.h"
#include "audio/voiceover_Module_Script.h"
#include "catalogue/MainDataAnimal.h"
#include "catalogue/layoutGroupSize.h"
#include "catalogue/menuBtnAnimal.h"
#include "content/MakerServiceSettings.h"
#include "interaction/AnimalControl.h"
#include "interaction/Control3D.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/world/Animator.h"
#include "platform/world/Camera.h"
#include "platform/world/Collider.h"
#include "platform/world/Renderer.h"
#include "shell/ARMenu.h"
#include "shell/InformationMenu.h"
#include "shell/OpenARMenu.h"
#include "tracking/ImageTracker.h"

namespace {

using namespace builders;

using engine::GameObject;
using engine::Ref;
using engine::Vector2;

// A button at `position` from the middle of its parent, calling `action` on `target`, with a label.
GameObject& actionButton(GameObject& parent, std::string name, Face face, Vector2 position, Vector2 size,
                         engine::Component& target, std::string action, engine::ActionArg arg = {}) {
    GameObject& b = uiObject(parent, std::move(name), {.5f, .5f}, {.5f, .5f}, position, size);
    b.addComponent<engine::Image>();
    b.addComponent<engine::Button>().addCall(target, std::move(action), std::move(arg));
    showFace(b, face);
    return b;
}

// The list's cells: three columns, each cell 15 % of the screen's height wide and 5.8 % high, so
// that the longest names (German compounds, Thai, Bahasa's two words) read whole at a legible
// size: a name gets one line about seven letters of the smallest size wide, or two lines (of the
// CJK font too, whose lines are the tallest).
void layOutList(GameObject& list) {
    auto& grid = list.addComponent<engine::GridLayoutGroup>();
    grid.constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = 3;
    auto& sizing = list.addComponent<faunix::layoutGroupSize>();
    sizing.width = false;
    sizing.cellsizeX = 0.15f;
    sizing.cellsizeY = 0.058f;
    sizing.spasingX = 0.004f;
    sizing.spasingY = 0.004f;
    sizing.paddingtop = 1;
}

// The read-out control's two pictures: a speaker with sound waves (playing) and without (idle).
std::shared_ptr<engine::Texture> readOutPicture(bool playing) {
    constexpr int size = 64;
    auto picture = std::make_shared<engine::Texture>(size, size, playing ? "readout_playing" : "readout_idle");
    const engine::Color ink = playing ? engine::Color{1.f, .8f, .2f, 1} : engine::Color::white();
    constexpr int middle = size / 2;  // the speaker's axis, a whole pixel row
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int dy = std::abs(y - middle);
            const bool box = x >= 8 && x < 20 && dy < 8;
            const bool cone = x >= 20 && x < 32 && dy < 8 + (x - 20);
            const float r = std::hypot(static_cast<float>(x - 26), static_cast<float>(y - middle));
            const bool wave = playing && x > 34 && ((r > 14 && r < 17) || (r > 22 && r < 25));
            if (box || cone || wave) picture->setPixelColor(x, y, ink);
        }
    return picture;
}

// The read-out control on the view's controls, asking the read-out service of the build.
void addReadOut(GameObject& controls) {
    GameObject& readOut = controls.createChild("ReadOut");
    readOut.addComponent<engine::AudioSource>();
    auto& control = readOut.addComponent<faunix::streamAudio>();
    faunix::streamAudio::url = controls.engine().service<faunix::MakerServiceSettings>().readOutUrl;
    control.soundTex = {readOutPicture(true), readOutPicture(false)};
    control.GS.fontSize = 24;
    control.GS.alignment = engine::TextAnchor::MiddleRight;
    control.GS.color = engine::Color::white();
    control.GS.richText = true;
}

}  // namespace

void buildLibraryView(GameObject& canvas, faunix::MainDataAnimal& data, faunix::ARMenu& menu) {
    GameObject& list = data.RectObj.require();
    layOutList(list);
    if (!list.getComponent<faunix::InformationMenu>())
        throw engine::MissingReference("the library list has no InformationMenu");

    // The marker frames the chosen cell.
    if (auto* rect = data.PosObj.require().getComponent<engine::RectTransform>()) {
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 1};
        rect->sizeDelta = {8, 8};
        rect->anchoredPosition = {};
    }

    // The models' holder: one finger turns it, two scale it; the keys turn it too. Card animals
    // turn and scale their model roots.
    GameObject* holder = data.Animals3D.empty() ? nullptr : data.Animals3D[0].require().parent();
    if (!holder) throw engine::MissingReference("the library models have no holder");
    auto& turner = holder->addComponent<faunix::Control3D>();
    turner.AB = *list.getComponent<faunix::InformationMenu>();
    if (GameObject* targets = canvas.scene().findRoot("ImageTargets"))
        for (std::size_t i = 0; i < targets->childCount(); ++i) {
            GameObject& target = targets->child(i);
            if (target.childCount() == 0 || target.child(0).childCount() == 0) continue;
            // A feeding animal carries its scene's control already: one control per animal.
            GameObject& animal = target.child(0).child(0);
            if (!animal.getComponent<faunix::AnimalControl>()) animal.addComponent<faunix::AnimalControl>();
        }
    // Closing the view puts its model away and shows the animals of the cards still in view.
    faunix::OpenARMenu& way = data.openARMenu.require();
    way.onCloseLibrary.add(*holder, [models = data.Animals3D] {
        for (const Ref<GameObject>& model : models)
            if (model) model->setActive(false);
    });
    if (GameObject* targets = canvas.scene().findRoot("ImageTargets"))
        for (faunix::ImageTracker* card : targets->getComponentsInChildren<faunix::ImageTracker>(true))
            way.onCloseLibrary.add(*card, [card] { card->HandleOnCloseLibrary(); });

    // Drags over the texts of the view turn the model.
    data.TitleAnimal.require().raycastTarget = false;
    data.DescAnimal.require().raycastTarget = false;

    // The series buttons start a reading in their series.
    faunix::voiceover_Module_Script& voice =
        engine::required(engine::refCast<faunix::voiceover_Module_Script>(data._vMc), "the voice-over module");
    auto* reader = voice.gameObject().getComponent<faunix::PlayAudio>();
    if (!reader) throw engine::MissingReference("the voice-over has no PlayAudio");
    for (std::size_t grade = 0; grade < voice.BtnboardStory.size(); ++grade) {
        engine::Button& series = voice.BtnboardStory[grade].require();
        series.calls.clear();
        series.addCall(*reader, "PlayAudioAction", static_cast<int>(grade));
    }

    // The view's controls: back to the camera view.
    faunix::OpenARMenu& back = way;
    GameObject& controls = data.panel(faunix::MenuSlot::AnimalControls);
    GameObject& backButton =
        actionButton(controls, "Back", textFace(faunix::InterfaceText::Back), {0, 0}, {160, 90}, back, "Clickue");
    auto& rect = *backButton.getComponent<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = {0, 1};
    rect.anchoredPosition = {100, -160};  // below the language's flag in the corner
    // The read-out of the shown animal, while the view is open.
    addReadOut(controls);

    // The secondary library scene, from the second tools panel.
    if (menu.panelAR.size() > 3 && menu.panelAR[3])
        actionButton(menu.panel(faunix::ARPanel::Tools2), "AnimalLibrary", textFace(faunix::InterfaceText::Library),
                     {0, -180}, {200, 72}, menu, "openSceneObj", std::string(animalLibrarySceneName));
}

void buildAnimalLibraryScene(engine::Scene& scene) {
    engine::Engine& engine = scene.engine();
    const engine::Resources& resources = engine.service<engine::Resources>();

    GameObject& camera = scene.createObject("Camera");
    camera.setTag("MainCamera");
    camera.addComponent<engine::Camera>();

    // One animal to turn and pinch.
    GameObject& holder = scene.createObject("AnimalHolder");
    holder.transform().setLocalPosition({0, -0.5f, 4});
    holder.transform().setLocalEulerAngles({0, 345, 0});
    holder.addComponent<faunix::Control3D>();
    GameObject& lion = holder.createChild("Lion");
    lion.addComponent<engine::SkinnedMeshRenderer>().mesh = "Lion";
    lion.addComponent<engine::BoxCollider>();
    auto& roar = lion.addComponent<engine::AudioSource>();
    roar.clip = resources.loadAudioClip("sounds/Lion");
    roar.loop = true;
    roar.playOnAwake = true;

    GameObject& canvasObject = scene.createObject("Canvas");
    canvasObject.addComponent<engine::RectTransform>();
    auto& canvas = scaledCanvas(canvasObject);

    GameObject& menuObject = scene.createObject("Menu");
    auto& menu = menuObject.addComponent<faunix::menuBtnAnimal>();
    menu.cnvs = canvas;
    menu.arabicStyle.font = "DejaVuSans";

    // The tools bar: child 0 its button (label 0), children 1 and 2 the open tools' indicators.
    GameObject& bar = uiObject(canvasObject, "ToolsBar", {0, 1}, {1, 1}, {0, -60}, {0, 120});
    bar.addComponent<engine::Image>();
    bar.addComponent<engine::Mask>().setEnabled(false);
    menu.rectTools = *bar.getComponent<engine::Mask>();
    GameObject& toolsButton = actionButton(bar, "ToolsButton", Face{}, {-760, 0}, {220, 90}, menu, "toolsbtnfcn", 0);
    for (const auto& [name, x] : {std::pair{"Tool1Indicator", -760.0f}, std::pair{"Tool2Indicator", -520.0f}}) {
        GameObject& indicator = uiObject(bar, name, {.5f, 0}, {.5f, 0}, {x, 6}, {200, 8});
        indicator.addComponent<engine::Image>().raycastTarget = false;
        indicator.setActive(false);
    }
    actionButton(bar, "MoreButton", iconFace("more", faunix::InterfaceText::More), {-520, 0}, {220, 90}, menu,
                 "toolsbtnfcn", 1);
    GameObject& tool1 = uiObject(canvasObject, "Tool1", {0, 1}, {0, 1}, {140, -300}, {260, 300});
    GameObject& tool2 = uiObject(canvasObject, "Tool2", {0, 1}, {0, 1}, {380, -300}, {260, 300});
    for (GameObject* tool : {&tool1, &tool2}) {
        tool->addComponent<engine::Image>();
        tool->setActive(false);
    }
    menu.panelAR = {bar, tool1, tool2};

    // The labels from the language data file ("ui" 34..36): the tools button, the way back and the
    // hint (right-to-left languages wrap it).
    menu.textEditObj.push_back(*toolsButton.findChild("Label")->getComponent<engine::Text>());
    GameObject& back = actionButton(canvasObject, "BackToMain", Face{}, {0, 0}, {300, 90}, menu, "backToMain");
    auto& backRect = *back.getComponent<engine::RectTransform>();
    backRect.anchorMin = backRect.anchorMax = {1, 1};
    backRect.anchoredPosition = {-180, -60};
    menu.textEditObj.push_back(*back.findChild("Label")->getComponent<engine::Text>());
    GameObject& hint = uiObject(canvasObject, "Hint", {.5f, 0}, {.5f, 0}, {0, 120}, {900, 140});
    menu.textEditObj.push_back(label(hint, "", 30));
    menu.textEditObj.back()->alignment = engine::TextAnchor::UpperLeft;

    // The stereo-viewer badge (this scene has no stereo view; it is hidden on an iPad).
    GameObject& vr = uiObject(canvasObject, "VRButton", {.5f, .5f}, {.5f, .5f}, {860, 480}, {96, 96});
    vr.addComponent<engine::Image>().raycastTarget = false;
    menu.vrbtn = vr;
    // Shown on the way back (the main scene replaces it with its own).
    GameObject& interaction = uiObject(canvasObject, "PanelInteraction", {0, 0}, {1, 1});
    interaction.setActive(false);
    menu.panelInteraction = interaction;
}
