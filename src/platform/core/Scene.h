#pragma once
// Scene: the root objects of one screen of the app. The engine holds the active scene and the
// persistent one ("DontDestroyOnLoad") whose objects survive scene changes.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class GameObject;

class Scene {
public:
    Scene(Engine& engine, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return sceneName; }
    int buildIndex() const { return index; }
    Engine& engine() const { return owner; }

    // A new root object (active).
    GameObject& createObject(std::string name);
    std::size_t rootCount() const { return roots.size(); }
    GameObject& root(std::size_t position) const { return *roots.at(position); }
    GameObject* findRoot(std::string_view name) const;
    // An object by path from a root ("Canvas/Panel/Button"), inactive ones included.
    GameObject* find(std::string_view path) const;

private:
    friend class GameObject;
    friend class Engine;

    Engine& owner;
    std::string sceneName;
    int index;
    std::vector<std::unique_ptr<GameObject>> roots;
};

// A template: builds an object tree under a new object. `instantiate` runs it.
struct Prefab {
    std::string name;
    std::function<void(GameObject& root)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace engine
