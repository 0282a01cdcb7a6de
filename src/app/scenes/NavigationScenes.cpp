/*
 * Builds a bare titled scene and the controls that lead out of a scene. The back button carries a
 * loadflag component, which gets the flag picture, the loading panel and the name of the scene to
 * open. Builders that add more to the canvas after addWaysBack call raiseWaysBack last, because
 * later siblings draw over earlier ones.
 */
#include "app/scenes/NavigationScenes.h"

#include <string>

#include "app/scenes/InterfaceBuilders.h"
#include "localisation/loadflag.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/world/Camera.h"
#include "shell/backCardboard.h"

namespace {

using namespace builders;

using engine::GameObject;
using engine::Vector2;

// Uses one point for both anchors, so `size` is the object's real size rather than an offset from
// its parent's. The call inside must stay qualified, because this function hides the one in
// builders.
GameObject& uiObject(engine::GameObject& parent, const char* name, engine::Vector2 anchor, engine::Vector2 position,
                     engine::Vector2 size) {
    return builders::uiObject(parent, name, anchor, anchor, position, size);
}

}  // namespace

void buildPlaceholderScene(engine::Scene& scene, faunix::InterfaceText titleText, const char* backTo) {
    GameObject& camera = scene.createObject("Camera");
    camera.setTag("MainCamera");
    camera.addComponent<engine::Camera>();

    GameObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<engine::RectTransform>();
    scaledCanvas(canvas);
    interfaceLabel(uiObject(canvas, "Title", {.5f, .5f}, {0, 80}, {1200, 120}), titleText, 64);
    addWaysBack(scene, canvas, backTo);
}

// The back key (backCardboard) and the back button: a button that says "Back" in the language,
// with the language's flag on it; then the loading panel for 1.5 s, then the way back.
faunix::loadflag& addWaysBack(engine::Scene& scene, engine::GameObject& canvas, const char* backTo) {
    // The back key's component sits on a root object of its own and takes no `backTo`; only the
    // button uses that name.
    scene.createObject("Back").addComponent<faunix::backCardboard>();
    GameObject& button = uiObject(canvas, "BackButton", {0, 1}, {170, -80}, {260, 100});
    button.addComponent<engine::Image>().color = {0.16f, 0.71f, 0.96f, 1};
    auto& flag = button.addComponent<faunix::loadflag>();
    GameObject& picture = builders::uiObject(button, "Flag", {0, .5f}, {0, .5f}, {45, 0}, {66, 44});
    flag.flag = picture.addComponent<engine::Image>();
    // The picture lies on top of the button, so it must let touches through to it.
    flag.flag->raycastTarget = false;
    // The anchors stretch the label over the button, then the size takes off 80 and the position
    // moves it 40 to the right. On the 260 wide button that leaves 180 for the word, clear of the
    // flag on the left.
    interfaceLabel(builders::uiObject(button, "Label", {0, 0}, {1, 1}, {40, 0}, {-80, 0}), faunix::InterfaceText::Back,
                   34)
        .color = engine::Color::white();
    // The method is bound by its name as text, so renaming GetScene means changing this string
    // too.
    button.addComponent<engine::Button>().addCall(flag, "GetScene", std::string(backTo));
    GameObject& loading = uiObject(canvas, "LoadingPanel", {.5f, .5f}, {0, 0}, {600, 200});
    loading.addComponent<engine::Image>();
    interfaceLabel(uiObject(loading, "Label", {.5f, .5f}, {0, 0}, {580, 80}), faunix::InterfaceText::Loading, 40);
    // Starts hidden; the flag component receives the panel just below.
    loading.setActive(false);
    flag.loadingPanel = loading;
    // Returned so that a caller can bind further buttons to the same way back, as the quiz's end
    // panel does.
    return flag;
}

void raiseWaysBack(engine::GameObject& canvas) {
    // The order matters: the loading panel is raised second and so ends up above the button. A
    // name that is not on the canvas is skipped.
    for (const char* name : {"BackButton", "LoadingPanel"})
        if (GameObject* object = canvas.findChild(name)) object->setAsLastSibling();
}
