/*
 * Turns plain objects into interface pieces, each helper building on the simpler ones: an object
 * gets its rectangle, then its text or picture, then its press action. faceButton runs the whole
 * chain: child, background Image, Button with its call, and last the face, which reuses that Image
 * for an icon. Nothing is kept between calls; callers receive references to what was built and can
 * adjust it further.
 */
#include "app/scenes/InterfaceBuilders.h"

#include "app/scenes/LanguagePanel.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace builders {

engine::RectTransform& place(engine::GameObject& object, engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                             engine::Vector2 position, engine::Vector2 size) {
    // Adds a RectTransform without looking for an existing one, so pass an object that has none
    // yet.
    auto& rect = object.addComponent<engine::RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

engine::GameObject& uiObject(engine::GameObject& parent, std::string name, engine::Vector2 anchorMin,
                             engine::Vector2 anchorMax, engine::Vector2 position, engine::Vector2 size) {
    engine::GameObject& object = parent.createChild(std::move(name));
    place(object, anchorMin, anchorMax, position, size);
    return object;
}

engine::Text& label(engine::GameObject& object, std::string text, int size, engine::TextAnchor alignment) {
    auto& t = object.addComponent<engine::Text>();
    t.text = std::move(text);
    t.fontSize = size;
    t.alignment = alignment;
    t.raycastTarget = false;
    return t;
}

engine::Text& interfaceLabel(engine::GameObject& object, faunix::InterfaceText text, int size,
                             engine::TextAnchor alignment) {
    engine::Text& shown = label(object, "", size, alignment);
    // The Text is there before this call, so addInterfaceText keeps it and its alignment instead
    // of adding a centred one.
    addInterfaceText(object, text, size);
    return shown;
}

void showFace(engine::GameObject& button, Face face, int fontSize) {
    // Index 0 counts as a text; only a negative one means none. iconFace("next") has text -1 and
    // an icon, so it gets no label, while Face{} gets an empty child "Label" that a scene can find
    // and fill.
    if (face.text >= 0)
        interfaceLabel(uiObject(button, "Label", {0, 0}, {1, 1}), static_cast<faunix::InterfaceText>(face.text),
                       fontSize);
    else if (!face.icon)
        label(uiObject(button, "Label", {0, 0}, {1, 1}), "", fontSize);
    if (face.icon) {
        engine::Image* image = button.getComponent<engine::Image>();
        if (!image) image = &button.addComponent<engine::Image>();
        image->sprite = button.engine().service<engine::Resources>().loadSprite(std::string("icons/") + face.icon);
        // A missing picture only logs a warning: the button keeps its Image and its call, without
        // a sprite.
        if (!image->sprite) button.engine().log().warning(std::string("There is no icon 'icons/") + face.icon + "'");
    }
}

engine::GameObject& faceButton(engine::GameObject& parent, std::string name, Face face, engine::Vector2 anchor,
                               engine::Vector2 position, engine::Vector2 size, engine::Component& target,
                               std::string action, engine::ActionArg arg) {
    // One anchor serves as both minimum and maximum, so `size` is the button's own extent and does
    // not stretch with the parent.
    engine::GameObject& button = uiObject(parent, std::move(name), anchor, anchor, position, size);
    button.addComponent<engine::Image>();
    button.addComponent<engine::Button>().addCall(target, std::move(action), std::move(arg));
    showFace(button, face);
    return button;
}

engine::Canvas& scaledCanvas(engine::GameObject& object) {
    auto& canvas = object.addComponent<engine::Canvas>();
    canvas.referenceResolution = {1920, 1080};
    return canvas;
}

engine::GameObject& screenCanvas(engine::Scene& scene) {
    engine::GameObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<engine::RectTransform>();
    scaledCanvas(canvas);
    return canvas;
}

}  // namespace builders
