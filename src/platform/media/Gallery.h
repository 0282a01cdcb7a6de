#pragma once
// Gallery: the device's photo gallery. A save request collects pictures and files; commit() stores
// them off the main thread and hands the result to its callback on the main thread, at the start
// of a later frame (never the frame of the commit).
//
// On the desktop the gallery is the folder "Gallery" in the persistent data folder: pictures as PNG
// ("IMG_0001.png", ...), files copied under new names that keep their extension ("VID_0001.mp4").
// Each item is written whole under a name nobody has (temporary file, fsync, then linked to its
// name, which fails rather than replace an item); a failed commit leaves no partial item.
//
// With the engine's settle wait (scripted runs), the frame after a commit waits, bounded in wall
// time, for the writing to end, so results arrive at the same frame on every run. Interactive runs
// never wait.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace engine {

class Texture;

class Gallery : public EngineSystem {
public:
    explicit Gallery(Engine& engine);
    ~Gallery() override;

    class SaveRequest {
    public:
        // A copy of the picture is taken now; it is stored as PNG (RGB for an RGB24 texture).
        void addImage(const Texture& picture);
        void addImage(Texture&& picture);  // the picture itself, no copy
        // The file is copied when the request is committed.
        void addFile(const std::filesystem::path& file);
        bool empty() const { return items.empty(); }

    private:
        friend class Gallery;
        struct Item {
            std::vector<std::uint8_t> png;  // a picture, encoded on the worker
            std::shared_ptr<const Texture> picture;
            std::filesystem::path file;  // or a file to copy
        };
        std::string album;
        std::vector<Item> items;
    };

    // An empty request; the album name is kept for the record (the desktop folder has none).
    SaveRequest newSaveRequest(std::string album = "");
    // Stores every item (all or none count: the result is true only when each was stored).
    void commit(SaveRequest request, std::function<void(bool ok)> done);

    // The gallery folder, and its items sorted by name.
    std::filesystem::path folder() const;
    std::vector<std::filesystem::path> items() const;

    // Tests: every later commit fails (nothing is written).
    void setFailing(bool failing) { refuse = failing; }
    // Commits whose result has not reached its callback yet.
    int pending() const;

    void beginFrame() override;

private:
    struct Job;
    Engine& engine;
    bool refuse = false;
    std::vector<std::shared_ptr<Job>> jobs;
};

}  // namespace engine
