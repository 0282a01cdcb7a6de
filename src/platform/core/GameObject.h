#pragma once
// GameObject: a named node of a scene's object tree, with a Transform, ordered children and
// components. A scene owns its root objects, an object owns its children and components; nothing
// else owns them (hold a Ref instead).
//
//   activeSelf / activeInHierarchy()  the object's own flag / the flag with every parent's.
//   setActive(bool)                   switches the subtree: awake/onEnable/onDisable run at once
//                                     (inside a build: when the build closes).
//   destroy()                         deferred to the end of the frame; the Ref turns false then.
//   find("a/b"), child(i), findChild  lookups below this object (inactive objects included).

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& name() const { return objectName; }
    void setName(std::string name) { objectName = std::move(name); }
    const std::string& tag() const { return tagName; }
    void setTag(std::string tag) { tagName = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tagName == tag; }
    int layer() const { return layerIndex; }
    void setLayer(int layer) { layerIndex = layer; }

    bool activeSelf() const { return selfActive; }
    bool activeInHierarchy() const { return hierarchyActive; }
    void setActive(bool active);

    Transform& transform() { return place; }
    const Transform& transform() const { return place; }
    Scene& scene() const { return *ownerScene; }
    Engine& engine() const;

    // Tree.
    GameObject* parent() const { return parentObject; }
    GameObject& root();
    std::size_t childCount() const { return children.size(); }
    // The i-th child; throws IndexOutOfRange past the end.
    GameObject& child(std::size_t index) const;
    GameObject& createChild(std::string name);
    // Moves this object under another parent (nullptr: a root of its scene).
    void setParent(GameObject* newParent, bool worldPositionStays = true);
    std::size_t siblingIndex() const;
    void setSiblingIndex(std::size_t index);
    void setAsLastSibling();
    void setAsFirstSibling() { setSiblingIndex(0); }
    bool isChildOf(const GameObject& ancestor) const;
    // A descendant by relative path ("a/b/c"); nullptr when missing.
    GameObject* find(std::string_view path) const;
    // A direct child by name.
    GameObject* findChild(std::string_view name) const;
    // This object's path from its root ("Root/a/b").
    std::string path() const;

    // Components.
    template <class T, class... Args>
    T& addComponent(Args&&... args);
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    // Whether one of its components that is a T passes `test` (a callable taking T&); asks them in
    // order and stops at the first that does. Allocates nothing, for per-frame checks.
    template <class T, class F>
    bool anyComponent(F&& test) const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;
    std::size_t componentCount() const { return components.size(); }
    Component& component(std::size_t index) const { return *components.at(index); }

    // Deferred destruction; `delaySeconds` > 0 waits that long first.
    void destroy(float delaySeconds = 0);
    bool isDestroying() const { return destroying; }
    // Keeps the object (a root) when the scene changes.
    void dontDestroyOnLoad();

    // Visits this object and every descendant, parents first.
    template <class F>
    void forEachInTree(F&& visit);

private:
    friend class Scene;
    friend class Engine;

    void attachComponent(std::unique_ptr<Component> component);
    void updateHierarchyActive();
    std::unique_ptr<GameObject> detach();

    Scene* ownerScene;
    GameObject* parentObject = nullptr;
    std::string objectName;
    std::string tagName = "Untagged";
    int layerIndex = 0;
    bool selfActive = true;
    bool hierarchyActive = false;
    bool destroying = false;
    Transform place{*this};
    std::vector<std::unique_ptr<GameObject>> children;
    std::vector<std::unique_ptr<Component>> components;
};

// ---- templates ---------------------------------------------------------------------------------

template <class T, class... Args>
T& GameObject::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    static_cast<Component&>(ref).type = &componentTypeOf<T>();
    attachComponent(std::move(component));
    return ref;
}

template <class T>
T* GameObject::getComponent() const {
    for (const auto& c : components)
        if (!c->destroying)
            if (T* t = c->template as<T>()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> found;
    for (const auto& c : components)
        if (!c->destroying)
            if (T* t = c->template as<T>()) found.push_back(t);
    return found;
}

template <class T, class F>
bool GameObject::anyComponent(F&& test) const {
    for (const auto& c : components)
        if (!c->destroying)
            if (T* t = c->template as<T>(); t && test(*t)) return true;
    return false;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !hierarchyActive) return nullptr;
    if (T* own = getComponent<T>()) return own;
    for (const auto& child : children)
        if (T* t = child->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    if (!includeInactive && !hierarchyActive) return found;
    for (T* t : getComponents<T>()) found.push_back(t);
    for (const auto& child : children)
        for (T* t : child->getComponentsInChildren<T>(includeInactive)) found.push_back(t);
    return found;
}

template <class T>
T* GameObject::getComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parentObject)
        if (T* t = o->getComponent<T>()) return t;
    return nullptr;
}

template <class F>
void GameObject::forEachInTree(F&& visit) {
    visit(*this);
    for (std::size_t i = 0; i < children.size(); ++i) children[i]->forEachInTree(visit);
}

template <class T>
T* Component::getComponent() const {
    return owner->getComponent<T>();
}

}  // namespace engine
