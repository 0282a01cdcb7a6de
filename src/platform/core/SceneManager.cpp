/*
 * Keeps the scene catalogue and carries out scene changes at one point of the frame. Requests only
 * record a target index or queue an AsyncOperation; applyPending later does the replacing through
 * activate, first for a direct load, then for the background load at the front of the queue.
 */
#include "platform/core/SceneManager.h"

#include "platform/core/Engine.h"

namespace engine {

void SceneManager::add(std::string name, SceneBuilder builder) {
    catalogue.push_back({std::move(name), std::move(builder)});
}

int SceneManager::indexOf(std::string_view name) const {
    for (std::size_t i = 0; i < catalogue.size(); ++i)
        if (catalogue[i].name == name) return static_cast<int>(i);
    return -1;
}

const std::string& SceneManager::nameOf(int index) const {
    static const std::string none;
    return index >= 0 && index < sceneCount() ? catalogue[static_cast<std::size_t>(index)].name : none;
}

Scene& SceneManager::activeScene() const { return engine.activeScene(); }

void SceneManager::loadScene(std::string_view name) {
    const int index = indexOf(name);
    if (index < 0) {
        engine.log().error("Scene '" + std::string(name) +
                           "' couldn't be loaded because it has not been added to the build settings");
        return;
    }
    // One slot, not a queue: if several loads are requested before applyPending, the last one
    // wins.
    pendingIndex = index;
}

void SceneManager::loadScene(int index) {
    if (index < 0 || index >= sceneCount()) {
        engine.log().error("Scene with build index " + std::to_string(index) +
                           " couldn't be loaded because it is not in the build settings");
        return;
    }
    pendingIndex = index;
}

std::shared_ptr<AsyncOperation> SceneManager::startAsync(int index, std::string_view what) {
    auto op = std::make_shared<AsyncOperation>();
    if (index < 0 || index >= sceneCount()) {
        engine.log().error("Scene '" + std::string(what) +
                           "' couldn't be loaded because it has not been added to the build settings");
        // A bad index still yields an operation, never queued but already done, so a routine
        // awaiting it goes on instead of waiting forever.
        op->failedFlag = true;
        op->done = true;
        return op;
    }
    op->sceneIndex = index;
    background.push_back(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(std::string_view name) {
    return startAsync(indexOf(name), name);
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(int index) {
    return startAsync(index, "#" + std::to_string(index));
}

void SceneManager::activate(int index) {
    const Entry& entry = catalogue[static_cast<std::size_t>(index)];
    const SceneBuilder builder = entry.builder;  // the builder may add scenes to the catalogue
    engine.replaceScene(entry.name, index, builder);
}

void SceneManager::applyPending() {
    if (pendingIndex >= 0) {
        // Cleared before activating, so a loadScene made during the activation stays pending for
        // the next call.
        const int index = std::exchange(pendingIndex, -1);
        activate(index);
    }
    if (background.empty()) return;
    // Background loads: the first one in line makes progress; it activates when allowed.
    auto op = background.front();
    if (op->framesLoaded < asyncFrames) {
        ++op->framesLoaded;
        // With 4 frames, successive calls report 0, 0.225, 0.45 and 0.675; the fifth sets 0.9 and
        // may activate.
        op->progressValue = 0.9f * static_cast<float>(op->framesLoaded - 1) / static_cast<float>(asyncFrames);
        return;
    }
    op->progressValue = 0.9f;
    // A load held back here stays at the front, so those queued behind it make no progress either.
    if (!op->allowSceneActivation) return;
    background.erase(background.begin());
    activate(op->sceneIndex);
    op->progressValue = 1.0f;
    op->done = true;
}

}  // namespace engine
