/*
 * Maintains the object tree: links and unlinks nodes, keeps each object's cached active flag in
 * step with its ancestors, and answers lookups by name, path and index. Ownership sits in a
 * unique_ptr list, either the parent's children or the scene's roots, while parentObject is a
 * plain back pointer, so the two must change together. Operations that can switch components on or
 * off bring the flags up to date first and only then call the engine's sync.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : ownerScene(&scene), objectName(std::move(name)) {}

GameObject::~GameObject() {
    // Children and components die with their object; their Refs turn false.
    children.clear();
    // Components go last, so those of the children are destroyed while this object's own still
    // exist; left to member order, the components would go first.
    components.clear();
}

Engine& GameObject::engine() const { return ownerScene->engine(); }

void GameObject::setActive(bool active) {
    if (selfActive == active) return;
    selfActive = active;
    updateHierarchyActive();
    engine().syncTree(*this);
}

void GameObject::updateHierarchyActive() {
    // Reads the parent's cached flag, so the walk must run from the top down: under an inactive
    // parent, a child whose own flag is on still gets false.
    hierarchyActive = selfActive && (parentObject ? parentObject->hierarchyActive : true);
    for (auto& child : children) child->updateHierarchyActive();
}

GameObject& GameObject::root() {
    GameObject* o = this;
    while (o->parentObject) o = o->parentObject;
    return *o;
}

GameObject& GameObject::child(std::size_t index) const {
    if (index >= children.size())
        throw IndexOutOfRange("child index " + std::to_string(index) + " out of bounds of '" + objectName + "' (" +
                              std::to_string(children.size()) + " children)");
    return *children[index];
}

GameObject& GameObject::createChild(std::string name) {
    auto child = std::make_unique<GameObject>(*ownerScene, std::move(name));
    child->parentObject = this;
    child->hierarchyActive = child->selfActive && hierarchyActive;
    children.push_back(std::move(child));
    return *children.back();
}

// Hands ownership to the caller, so dropping the result destroys the whole subtree. ownerScene
// stays set; null means the object was not in its expected list.
std::unique_ptr<GameObject> GameObject::detach() {
    auto& siblings = parentObject ? parentObject->children : ownerScene->roots;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == this; });
    if (it == siblings.end()) return nullptr;
    std::unique_ptr<GameObject> self = std::move(*it);
    siblings.erase(it);
    parentObject = nullptr;
    return self;
}

void GameObject::setParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parentObject) return;
    // Starts at newParent itself, so an object cannot become its own parent either, and runs
    // before any change, so a throw leaves the tree as it was.
    for (GameObject* p = newParent; p; p = p->parentObject)
        if (p == this) throw ScriptError("cannot make '" + objectName + "' a child of its own descendant");
    const Vector3 worldPos = place.position();
    const Quaternion worldRot = place.rotation();
    const Vector3 worldScale = place.lossyScale();
    // Must come before ownerScene changes, because a root is looked up in the list of its current
    // scene.
    std::unique_ptr<GameObject> self = detach();
    if (!self) return;
    Transform::noteChange();
    if (newParent) {
        if (newParent->ownerScene != ownerScene)
            forEachInTree([&](GameObject& o) { o.ownerScene = newParent->ownerScene; });
        parentObject = newParent;
        newParent->children.push_back(std::move(self));
    } else {
        parentObject = nullptr;
        ownerScene->roots.push_back(std::move(self));
    }
    if (worldPositionStays) {
        place.setPosition(worldPos);
        place.setRotation(worldRot);
        const Vector3 parentScale = newParent ? newParent->transform().lossyScale() : Vector3::one();
        // World scale 6 under a parent scale of 2 gives local scale 3; a zero parent axis keeps
        // the world value instead of dividing by zero.
        auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
        place.setLocalScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                             safeDiv(worldScale.z, parentScale.z)});
    }
    updateHierarchyActive();
    engine().syncTree(*this);
}

std::size_t GameObject::siblingIndex() const {
    const auto& siblings = parentObject ? parentObject->children : ownerScene->roots;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return i;
    return 0;
}

void GameObject::setSiblingIndex(std::size_t index) {
    auto& siblings = parentObject ? parentObject->children : ownerScene->roots;
    const std::size_t from = siblingIndex();
    // An index past the end means the last place. The index counts places after the removal:
    // moving A in [A, B, C] to 2 leaves [B, C], then gives [B, C, A].
    index = std::min(index, siblings.size() - 1);
    if (from == index) return;
    std::unique_ptr<GameObject> self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

void GameObject::setAsLastSibling() {
    const auto& siblings = parentObject ? parentObject->children : ownerScene->roots;
    setSiblingIndex(siblings.size() - 1);
}

bool GameObject::isChildOf(const GameObject& ancestor) const {
    for (const GameObject* p = this; p; p = p->parentObject)
        if (p == &ancestor) return true;
    return false;
}

GameObject* GameObject::findChild(std::string_view name) const {
    for (const auto& child : children)
        if (child->objectName == name) return child.get();
    return nullptr;
}

// Empty parts are skipped, so "/a//b" equals "a/b" and an empty path returns this object. Each
// part takes the first child of that name without backtracking, so a later sibling with the same
// name is not searched.
GameObject* GameObject::find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (!part.empty()) {
            at = at->findChild(part);
            if (!at) return nullptr;
        }
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

std::string GameObject::path() const { return parentObject ? parentObject->path() + "/" + objectName : objectName; }

void GameObject::attachComponent(std::unique_ptr<Component> component) {
    component->owner = this;
    // Taken before the move, which leaves `component` null; the reference survives growth of the
    // vector because only the pointers move.
    Component& c = *component;
    components.push_back(std::move(component));
    engine().syncComponent(c);
}

void GameObject::destroy(float delaySeconds) { engine().destroy(*this, delaySeconds); }

void GameObject::dontDestroyOnLoad() { engine().dontDestroyOnLoad(*this); }

}  // namespace engine
