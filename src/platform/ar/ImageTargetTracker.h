#pragma once
// The image-target tracker: printed cards seen by the camera, reported as found and lost.
//
//   Dataset             a named set of target names, from our dataset XML description or a list.
//   ImageTarget         the component on an object that stands for one card (by target name).
//   ImageTargetTracker  the engine service (engine.service<ImageTargetTracker>()). Reports arrive
//                       with report(name, found) (the scripted tracker: scenarios and tests; later
//                       a camera tracker) and are delivered at the next frame's beginFrame, in the
//                       order they came, to every active and enabled ImageTarget of that name whose
//                       state changes (found while lost, lost while found).
//
// While the tracker is off, reports are dropped (also those still waiting for delivery); the
// targets keep the state they had. bindings() counts the moments a sighting source must tell its
// current sightings again: a target registering (a scene with cards has loaded) and the tracker
// being switched back on. While some dataset is active, a report for a name that no
// active dataset holds is dropped with a warning; with no dataset active, any name is accepted.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Event.h"

namespace engine {

// A tracking dataset: its name and the names of its image targets (no duplicates, none empty).
struct Dataset {
    std::string name;
    std::vector<std::string> targetNames;

    bool contains(std::string_view target) const;

    // From the names; nullopt and *error for an empty or duplicate name.
    static std::optional<Dataset> fromList(std::string name, std::vector<std::string> targetNames,
                                           std::string* error = nullptr);
    // From a dataset XML description: every <ImageTarget name="..."/> element, in document order
    // (other elements and attributes are skipped). A document type declaration, an unknown entity,
    // an unterminated tag or comment, or a target without a name is an error.
    static std::optional<Dataset> fromXml(std::string name, std::string_view xml, std::string* error = nullptr);
    // The XML description in a file; the dataset is named after the file's stem.
    static std::optional<Dataset> loadXmlFile(const std::filesystem::path& file, std::string* error = nullptr);
};

class ImageTargetTracker;

// The card an object stands for. Registers with the tracker when first woken; gets found and lost
// events while it is active and enabled.
class ImageTarget : public Component {
    ENGINE_COMPONENT(ImageTarget)

public:
    std::string targetName;  // the target's name in its dataset
    Event<ImageTargetTracker> onTargetFound;
    Event<ImageTargetTracker> onTargetLost;

    // The state of the last event delivered to this target.
    bool tracked() const { return isTracked; }

    void awake() override;
    void onDestroy() override;

private:
    friend class ImageTargetTracker;
    bool isTracked = false;
};

// One line of `print targets`.
struct TargetState {
    std::string name;
    std::string path;  // the target object's path
    bool found = false;
};

class ImageTargetTracker : public EngineSystem {
public:
    explicit ImageTargetTracker(Engine& engine);

    // Queues a sighting (found) or its end (lost) for the next frame; dropped while the tracker is off.
    void report(std::string targetName, bool found);
    std::size_t pendingReports() const { return queue.size(); }

    void setTrackerEnabled(bool enabled);
    bool trackerEnabled() const { return enabled; }

    // Datasets: loaded ones can be activated; a dataset of the same name is replaced.
    void loadDataset(Dataset dataset);
    bool activateDataset(std::string_view name);    // false when no such dataset is loaded
    bool deactivateDataset(std::string_view name);  // false when it is not active
    bool isDatasetActive(std::string_view name) const;
    const std::vector<Dataset>& datasets() const { return loaded; }
    std::vector<std::string> activeDatasets() const { return active; }

    // The registered targets that still exist, in the order they registered.
    std::vector<TargetState> targets() const;

    // Grows by one each time a target registers or the tracker is switched back on.
    std::uint64_t bindings() const { return bindingCount; }
    // Grows by one each time the tracker is switched back on (reports dropped while it was off
    // may have left a target in a state its card no longer has).
    std::uint64_t restarts() const { return restartCount; }

    // Some registered target is active and enabled (a view with cards is open).
    bool hasActiveTargets() const;
    // Every registered target of that name that still exists, in the order they registered.
    void forEachTarget(std::string_view targetName, const std::function<void(ImageTarget&)>& visit) const;

    // Called by ImageTarget.
    void registerTarget(ImageTarget& target);
    void unregisterTarget(ImageTarget& target);

    void beginFrame() override;

private:
    struct Report {
        std::string name;
        bool found;
    };

    bool known(std::string_view targetName) const;
    void deliver(const Report& report);

    Engine& engine;
    bool enabled = true;
    std::uint64_t bindingCount = 0;
    std::uint64_t restartCount = 0;
    std::vector<Report> queue;
    std::vector<Ref<ImageTarget>> registered;
    std::vector<Dataset> loaded;
    std::vector<std::string> active;
};

}  // namespace engine
