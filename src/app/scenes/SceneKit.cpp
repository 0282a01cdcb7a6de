/*
 * Creates interface objects and sets their layout in one call. uiObject makes the child and leaves
 * its layout to place, while label adds text to an object that already exists.
 */
#include "app/scenes/SceneKit.h"

#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"

namespace scenekit {

// Adds a new RectTransform, so call it once per object. With equal anchors `size` is the real
// size; with anchors {0, 0} and {1, 1} it is added to the parent's, so {-40, 0} means 40 narrower.
engine::RectTransform& place(engine::GameObject& object, engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                             engine::Vector2 position, engine::Vector2 size) {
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

// Makes a new canvas on each call, so a scene should call it once.
engine::GameObject& screenCanvas(engine::Scene& scene) {
    engine::GameObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<engine::RectTransform>();
    canvas.addComponent<engine::Canvas>();
    return canvas;
}

}  // namespace scenekit
