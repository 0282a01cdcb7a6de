#pragma once
// SceneKit: the small pieces every scene builder lays out its interface with.

#include <string>

#include "platform/Math.h"
#include "platform/Text.h"

namespace engine {
class GameObject;
class RectTransform;
class Scene;
}  // namespace engine

namespace scenekit {

// Gives `object` a RectTransform with these anchors, anchored position and size.
engine::RectTransform& place(engine::GameObject& object, engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                             engine::Vector2 position = {}, engine::Vector2 size = {});
// A new child of `parent`, placed as above.
engine::GameObject& uiObject(engine::GameObject& parent, std::string name, engine::Vector2 anchorMin,
                             engine::Vector2 anchorMax, engine::Vector2 position = {}, engine::Vector2 size = {});
// A label on `object` that lets touches through to what lies behind it.
engine::Text& label(engine::GameObject& object, std::string text, int size,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// The scene's root "Canvas", filling the screen.
engine::GameObject& screenCanvas(engine::Scene& scene);

}  // namespace scenekit
