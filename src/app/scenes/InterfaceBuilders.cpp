#include "app/scenes/InterfaceBuilders.h"

#include <algorithm>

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
    addInterfaceText(object, text, size);
    return shown;
}

namespace {

// The caption band below a narrow icon button: this much wider than the button, and this high.
constexpr float captionExtraWidth = 36;
constexpr float captionHeight = 34;
constexpr int captionSize = 24;

void setIcon(engine::GameObject& holder, const char* icon) {
    engine::Image* image = holder.getComponent<engine::Image>();
    if (!image) image = &holder.addComponent<engine::Image>();
    image->sprite = holder.engine().service<engine::Resources>().loadSprite(std::string("icons/") + icon);
    if (!image->sprite) holder.engine().log().warning(std::string("There is no icon 'icons/") + icon + "'");
}

// The button's size, when it has one of its own (its anchors meet in a point).
engine::Vector2 ownSize(const engine::GameObject& button) {
    const auto* rect = button.getComponent<engine::RectTransform>();
    if (!rect || rect->anchorMin.x != rect->anchorMax.x || rect->anchorMin.y != rect->anchorMax.y) return {};
    return rect->sizeDelta;
}

void captionedIcon(engine::GameObject& button, const char* icon, faunix::InterfaceText caption, int fontSize) {
    const engine::Vector2 size = ownSize(button);
    if (size.y > 0 && size.x >= 2 * size.y) {
        // The icon in a square at the left end, the caption filling the rest.
        engine::GameObject& holder =
            uiObject(button, "Icon", {0, .5f}, {0, .5f}, {size.y / 2, 0}, {size.y * .8f, size.y * .8f});
        setIcon(holder, icon);
        holder.getComponent<engine::Image>()->raycastTarget = false;
        holder.getComponent<engine::Image>()->preserveAspect = true;
        interfaceLabel(uiObject(button, "Label", {0, 0}, {1, 1}, {size.y / 2, 0}, {-size.y - 8, 0}), caption, fontSize);
        return;
    }
    setIcon(button, icon);
    addCaption(button, caption);
}

}  // namespace

engine::Text& addCaption(engine::GameObject& control, faunix::InterfaceText text, float minWidth) {
    const float width = ownSize(control).x;
    const float extra = width > 0 ? std::max(captionExtraWidth, minWidth - width) : captionExtraWidth;
    engine::GameObject& band =
        uiObject(control, "Caption", {0, 0}, {1, 0}, {0, -captionHeight / 2 - 2}, {extra, captionHeight});
    auto& shade = band.addComponent<engine::Image>();
    shade.color = {0, 0, 0, .55f};
    shade.raycastTarget = false;
    engine::Text& shown = interfaceLabel(uiObject(band, "Text", {0, 0}, {1, 1}, {}, {-6, 0}), text, captionSize);
    shown.color = engine::Color::white();
    return shown;
}

void showFace(engine::GameObject& button, Face face, int fontSize) {
    if (face.icon && face.text >= 0) {
        captionedIcon(button, face.icon, static_cast<faunix::InterfaceText>(face.text), fontSize);
        return;
    }
    if (face.text >= 0)
        interfaceLabel(uiObject(button, "Label", {0, 0}, {1, 1}), static_cast<faunix::InterfaceText>(face.text),
                       fontSize);
    else if (!face.icon)
        label(uiObject(button, "Label", {0, 0}, {1, 1}), "", fontSize);
    if (face.icon) setIcon(button, face.icon);
}

engine::GameObject& faceButton(engine::GameObject& parent, std::string name, Face face, engine::Vector2 anchor,
                               engine::Vector2 position, engine::Vector2 size, engine::Component& target,
                               std::string action, engine::ActionArg arg) {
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
