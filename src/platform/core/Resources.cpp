/*
 * Turns a resource name into a file under the root folder and hands that file to the loader for
 * its kind. The file loaders go through find, which checks the name before touching the disk and
 * tries the kind's extensions in order; sprites go by way of loadTexture. Prefabs take no part in
 * this: they are kept in a map and returned as copies.
 */
#include "platform/core/Resources.h"

#include <array>
#include <system_error>

#include "platform/core/Engine.h"
#include "platform/io/Files.h"

namespace engine {

namespace {

constexpr std::array<std::string_view, 4> textExtensions = {".txt", ".json", ".xml", ".bytes"};
constexpr std::array<std::string_view, 3> textureExtensions = {".png", ".jpg", ".jpeg"};
constexpr std::array<std::string_view, 1> clipExtensions = {".wav"};

// A relative name of plain segments: "a", "ui/flag_en".
bool isSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = name.find('/', start);
        // With no further slash, npos as the length takes the rest of the name: "ui/flag_en" gives
        // "ui", then "flag_en". A trailing slash leaves an empty last segment, so the name is
        // refused.
        const std::string_view segment = name.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

}  // namespace

Resources::Resources(Engine& owner) : engine(owner) {}

std::optional<std::filesystem::path> Resources::find(std::string_view name,
                                                     std::span<const std::string_view> extensions) const {
    if (!isSafeName(name)) {
        engine.log().warning("Resources: refused the name '" + std::string(name) + "'");
        return std::nullopt;
    }
    // Without a root the joined path would be relative and looked up in the working directory.
    if (rootFolder.empty()) return std::nullopt;
    for (std::string_view extension : extensions) {
        std::filesystem::path file = rootFolder / (std::string(name) + std::string(extension));
        // The error_code overload makes a path that cannot be examined count as absent instead of
        // throwing.
        std::error_code error;
        if (std::filesystem::is_regular_file(file, error)) return file;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::loadText(std::string_view name) const {
    const auto file = find(name, textExtensions);
    return file ? files::readText(*file) : std::nullopt;
}

std::optional<std::vector<std::uint8_t>> Resources::loadBytes(std::string_view name) const {
    const auto file = find(name, textExtensions);
    return file ? files::readAll(*file) : std::nullopt;
}

std::shared_ptr<Texture> Resources::loadTexture(std::string_view name) const {
    const auto file = find(name, textureExtensions);
    return file ? Texture::loadFile(*file) : nullptr;
}

std::shared_ptr<Sprite> Resources::loadSprite(std::string_view name) const { return Sprite::create(loadTexture(name)); }

std::shared_ptr<AudioClip> Resources::loadAudioClip(std::string_view name) const {
    const auto file = find(name, clipExtensions);
    return file ? AudioClip::loadFileDeferred(*file) : nullptr;
}

void Resources::registerPrefab(std::string name, Prefab prefab) {
    // An unnamed prefab takes its key as name; this must come before the key is moved into the
    // map.
    if (prefab.name.empty()) prefab.name = name;
    prefabs.insert_or_assign(std::move(name), std::move(prefab));
}

std::optional<Prefab> Resources::loadPrefab(std::string_view name) const {
    const auto it = prefabs.find(name);
    if (it == prefabs.end()) return std::nullopt;
    return it->second;
}

}  // namespace engine
