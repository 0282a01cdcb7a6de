#pragma once
// SceneManager: the catalogue of scene builders (in build-index order) and scene loading.
//
//   loadScene(name | index)       replaces the current scene at the start of the next frame.
//   loadSceneAsync(name | index)  loads in the background: progress climbs below 0.9 over a few
//                                 frames, then (with allowSceneActivation) the scene replaces the
//                                 current one, progress becomes 1 and isDone true.
// An unknown name or index logs an error and changes nothing.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class Scene;

using SceneBuilder = std::function<void(Scene&)>;

// A background scene load in progress.
class AsyncOperation {
public:
    float progress() const { return progressValue; }
    bool isDone() const { return done; }
    bool failed() const { return failedFlag; }
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    float progressValue = 0;
    bool done = false;
    bool failedFlag = false;
    int framesLoaded = 0;
    int sceneIndex = -1;
};

class SceneManager {
public:
    explicit SceneManager(Engine& owner) : engine(owner) {}

    // Adds a scene to the catalogue; its build index is its position.
    void add(std::string name, SceneBuilder builder);
    int sceneCount() const { return static_cast<int>(catalogue.size()); }
    int indexOf(std::string_view name) const;  // -1 when unknown
    const std::string& nameOf(int index) const;

    void loadScene(std::string_view name);
    void loadScene(int index);
    std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncOperation> loadSceneAsync(int index);

    // The scene on screen now.
    Scene& activeScene() const;
    // Frames a background load takes before it can activate (default 4).
    void setAsyncLoadFrames(int frames) { asyncFrames = frames < 1 ? 1 : frames; }
    bool loadPending() const { return pendingIndex >= 0 || !background.empty(); }

    // Frame step 1 (called by the engine): performs a pending load, advances background loads.
    void applyPending();

private:
    struct Entry {
        std::string name;
        SceneBuilder builder;
    };
    void activate(int index);
    std::shared_ptr<AsyncOperation> startAsync(int index, std::string_view what);

    Engine& engine;
    std::vector<Entry> catalogue;
    int pendingIndex = -1;
    std::vector<std::shared_ptr<AsyncOperation>> background;
    int asyncFrames = 4;
};

}  // namespace engine
