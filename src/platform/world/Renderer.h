#pragma once
// Renderers: what makes an object visible. Headless: nothing is drawn; the settings are kept for
// the app, its scenarios and its tests, and visible() says whether the object would be shown.
//
//   Renderer             base: a tint colour; visible() = enabled on an active object.
//   MeshRenderer         a static model, named by its mesh.
//   SkinnedMeshRenderer  an animated model, named by its mesh.
//   SpriteRenderer       a flat picture in the scene.
//
// Showing and hiding a card's model is done by switching its renderers (and colliders) on and off:
//   for (auto* r : target.getComponentsInChildren<engine::Renderer>(true)) r->setEnabled(false);

#include <memory>
#include <string>

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Texture.h"

namespace engine {

class Renderer : public Component {
    ENGINE_COMPONENT(Renderer)

public:
    Color color = Color::white();

    // Enabled, on an object that is active in the hierarchy.
    bool visible() const { return isActiveAndEnabled(); }
};

class MeshRenderer : public Renderer {
    ENGINE_COMPONENT(MeshRenderer)

public:
    std::string mesh;
};

class SkinnedMeshRenderer : public Renderer {
    ENGINE_COMPONENT(SkinnedMeshRenderer)

public:
    std::string mesh;
};

class SpriteRenderer : public Renderer {
    ENGINE_COMPONENT(SpriteRenderer)

public:
    std::shared_ptr<Sprite> sprite;
    bool flipX = false;
    bool flipY = false;
};

}  // namespace engine
