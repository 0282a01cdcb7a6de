#pragma once
// The interface builders: the small pieces every scene builder lays out its interface with.

#include <string>

#include "localisation/InterfaceText.h"
#include "platform/core/Actions.h"
#include "platform/core/Math.h"
#include "platform/ui/Text.h"

namespace engine {
class Canvas;
class Component;
class GameObject;
class RectTransform;
class Scene;
}  // namespace engine

namespace builders {

// Gives `object` a RectTransform with these anchors, anchored position and size.
engine::RectTransform& place(engine::GameObject& object, engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                             engine::Vector2 position = {}, engine::Vector2 size = {});
// A new child of `parent`, placed as above.
engine::GameObject& uiObject(engine::GameObject& parent, std::string name, engine::Vector2 anchorMin,
                             engine::Vector2 anchorMax, engine::Vector2 position = {}, engine::Vector2 size = {});
// A label on `object` that lets touches through to what lies behind it.
engine::Text& label(engine::GameObject& object, std::string text, int size,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// What a control shows: an interface text (the language's interface text of that name), or
// when it has no text of its own an icon (the built-in picture "icons/" + icon); neither: an empty
// label that the scene's own reader fills.
struct Face {
    int text = -1;  // an InterfaceText, -1: none
    const char* icon = nullptr;
};
inline Face textFace(faunix::InterfaceText text) { return {faunix::textIndex(text), nullptr}; }
inline Face iconFace(const char* icon) { return {-1, icon}; }
// A label on `object` that shows the language's interface text `text`.
engine::Text& interfaceLabel(engine::GameObject& object, faunix::InterfaceText text, int size,
                             engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// Puts the face on `button` (an object with an Image): a label child "Label" (with the interface
// text, or empty), or the icon as the Image's sprite.
void showFace(engine::GameObject& button, Face face, int fontSize = 26);

// A button with that face at `position` from the anchor point `anchor` of `parent`, calling
// `action` (with `arg`) on `target` when pressed.
engine::GameObject& faceButton(engine::GameObject& parent, std::string name, Face face, engine::Vector2 anchor,
                               engine::Vector2 position, engine::Vector2 size, engine::Component& target,
                               std::string action, engine::ActionArg arg = {});

// The scene's root "Canvas", filling the screen.
engine::GameObject& screenCanvas(engine::Scene& scene);
// A root canvas on `object` for screens laid out at 1920 x 1080: on any other screen everything
// keeps its size relative to the screen.
engine::Canvas& scaledCanvas(engine::GameObject& object);

}  // namespace builders
