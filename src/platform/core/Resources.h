#pragma once
// Built-in resources by name, without the extension, relative to the resources folder
// ("ui/flag_en" is <root>/ui/flag_en.png). Names that are absolute, hold "." or ".." segments,
// backslashes or empty segments are refused (nothing outside the folder is read). A missing or
// unreadable resource gives nothing (nullopt / nullptr); a refused name also logs a warning.
//
//   texts     .txt, .json, .xml, .bytes (first found in that order)
//   textures  .png, .jpg, .jpeg
//   clips     .wav
//   prefabs   registered in code by name

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/AudioClip.h"
#include "platform/core/Scene.h"
#include "platform/core/Texture.h"

namespace engine {

class Engine;

class Resources {
public:
    explicit Resources(Engine& engine);

    void setRoot(std::filesystem::path folder) { rootFolder = std::move(folder); }
    const std::filesystem::path& root() const { return rootFolder; }

    std::optional<std::string> loadText(std::string_view name) const;
    std::optional<std::vector<std::uint8_t>> loadBytes(std::string_view name) const;
    // Named after the resource's file stem.
    std::shared_ptr<Texture> loadTexture(std::string_view name) const;
    std::shared_ptr<Sprite> loadSprite(std::string_view name) const;  // the whole texture
    // Deferred (AudioClip::loadFileDeferred): a scene's many clips cost memory once they play.
    std::shared_ptr<AudioClip> loadAudioClip(std::string_view name) const;

    // A template of the same name is replaced.
    void registerPrefab(std::string name, Prefab prefab);
    // nullopt when none is registered under the name.
    std::optional<Prefab> loadPrefab(std::string_view name) const;

    // The file a name stands for (the first that exists of the given extensions), if any.
    std::optional<std::filesystem::path> find(std::string_view name,
                                              std::span<const std::string_view> extensions) const;

private:
    Engine& engine;
    std::filesystem::path rootFolder;
    std::map<std::string, Prefab, std::less<>> prefabs;
};

}  // namespace engine
