/*
 * Owns a scene's root objects and finds objects by path: the first segment is matched against the
 * roots, the rest goes to that root's own find.
 */
#include "platform/core/Scene.h"

#include "platform/core/GameObject.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : owner(engine), sceneName(std::move(name)), index(buildIndex) {}

Scene::~Scene() { roots.clear(); }

GameObject& Scene::createObject(std::string name) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    object->hierarchyActive = object->selfActive;
    roots.push_back(std::move(object));
    return *roots.back();
}

GameObject* Scene::findRoot(std::string_view name) const {
    for (const auto& root : roots)
        if (root->name() == name) return root.get();
    return nullptr;
}

GameObject* Scene::find(std::string_view path) const {
    // "Canvas/Panel" gives the root "Canvas" and the rest "Panel"; with no slash, npos makes
    // substr take the whole path.
    const std::size_t slash = path.find('/');
    GameObject* root = findRoot(path.substr(0, slash));
    if (!root || slash == std::string_view::npos) return root;
    return root->find(path.substr(slash + 1));
}

}  // namespace engine
