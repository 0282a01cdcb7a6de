#pragma once
// Asset bundles: our own single-file format, written by BundleWriter and read by AssetBundle.
//
//   FAUNIXBUNDLE 1\n          the magic line (format version 1)
//   <N>\n                     the manifest's length in bytes, in decimal
//   <N bytes of JSON>         {"name": "...", "dataSize": D, "assets": [ ... ]}
//   <D bytes>                 the data section: the files the manifest names, as byte ranges
//
// Each asset is {"name", "type", "offset", "size"} with type "text" (any bytes), "texture" (PNG or
// JPEG) or "audio" (WAV); offsets count from the start of the data section. A prefab asset is
// {"name", "type": "prefab", "template": T, "data": <any JSON>}: it names a template registered in
// code (BundleTemplates) that builds the object tree from the data.
//
// Reading is defensive: the magic line, the lengths and every range are checked against the bytes
// present, names are unique and non-empty; anything else is an error result, never a crash.
// Decoding an asset (a texture, a clip) happens when it is loaded and fails with an error.

#include <cstdint>
#include <filesystem>
#include <functional>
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
#include "platform/io/Json.h"

namespace engine {

namespace files {
class MappedFile;
}
class GameObject;

enum class AssetKind { Text, Texture, Audio, Prefab };
std::string_view assetKindName(AssetKind kind);  // "text", "texture", "audio", "prefab"

// Builds a bundle prefab's object tree under `root` from the prefab's data.
using BundleTemplate = std::function<void(GameObject& root, const Json& data)>;
class AssetBundle;
// The same, for a template that also takes assets (clips, pictures) out of the prefab's own bundle
// while it builds, such as clips that the data names.
using BundleAssetTemplate = std::function<void(GameObject& root, const Json& data, const AssetBundle& bundle)>;

// The templates bundle prefabs may name (a service: engine.service<BundleTemplates>()).
class BundleTemplates {
public:
    // A template of the same name is replaced.
    void add(std::string name, BundleTemplate build);
    // A template of either kind of the same name is replaced.
    void addWithAssets(std::string name, BundleAssetTemplate build);
    const BundleTemplate* find(std::string_view name) const;
    const BundleAssetTemplate* findWithAssets(std::string_view name) const;

private:
    std::map<std::string, BundleTemplate, std::less<>> templates;
    std::map<std::string, BundleAssetTemplate, std::less<>> assetTemplates;
};

struct AssetBundleLoad;

class AssetBundle {
public:
    static constexpr std::string_view magicLine = "FAUNIXBUNDLE 1\n";

    static AssetBundleLoad loadFromMemory(std::vector<std::uint8_t> bytes);
    // The file is mapped (files::MappedFile), not read whole: an asset's bytes are read from the
    // file when the asset is loaded, so a bundle of many clips costs memory for those played.
    static AssetBundleLoad loadFromFile(const std::filesystem::path& file);

    const std::string& name() const { return bundleName; }
    // In manifest order.
    std::vector<std::string> assetNames() const;
    bool contains(std::string_view asset) const { return find(asset) != nullptr; }
    std::optional<AssetKind> kindOf(std::string_view asset) const;

    // Each gives nothing (and *error) for a missing asset, one of another kind, or one that does
    // not decode. Textures and clips are named after the asset.
    std::optional<std::string> loadText(std::string_view asset, std::string* error = nullptr) const;
    std::optional<std::vector<std::uint8_t>> loadBytes(std::string_view asset, std::string* error = nullptr) const;
    std::shared_ptr<Texture> loadTexture(std::string_view asset, std::string* error = nullptr) const;
    std::shared_ptr<Sprite> loadSprite(std::string_view asset, std::string* error = nullptr) const;
    std::shared_ptr<AudioClip> loadAudioClip(std::string_view asset, std::string* error = nullptr) const;
    // A deferred clip (AudioClip::loadDeferred): only its header is read now; it shares the
    // bundle's bytes until it is first played, and decodes then.
    std::shared_ptr<AudioClip> loadDeferredAudioClip(std::string_view asset, std::string* error = nullptr) const;
    // A prefab that builds with the named template (looked up now) from the bundle's data; it
    // keeps what it needs, so it outlives the bundle (a template with assets keeps the bundle's
    // bytes, shared, not copied). nullopt when the template is not registered.
    std::optional<Prefab> loadPrefab(std::string_view asset, const BundleTemplates& templates,
                                     std::string* error = nullptr) const;
    // The prefab's template name and data.
    std::optional<std::string> prefabTemplate(std::string_view asset) const;
    Json prefabData(std::string_view asset) const;

private:
    struct Entry {
        std::string name;
        AssetKind kind = AssetKind::Text;
        std::size_t offset = 0;
        std::size_t size = 0;
        std::string templateName;
        Json data;
    };

    AssetBundle() = default;
    // Reads the manifest of `all`, bytes that `owner` keeps alive.
    static AssetBundleLoad parse(std::span<const std::uint8_t> all, std::shared_ptr<const void> owner);
    const Entry* find(std::string_view asset) const;
    const Entry* findKind(std::string_view asset, AssetKind kind, std::string* error) const;
    std::span<const std::uint8_t> bytesOf(const Entry& entry) const;
    // After an asset's bytes were read (copied or decoded): a mapped file's pages of it go.
    void letGo(const Entry& entry) const;

    std::string bundleName;
    std::shared_ptr<const void> content;  // holds `whole` (a buffer or a mapped file), shared by copies
    std::span<const std::uint8_t> whole;
    std::shared_ptr<const files::MappedFile> mapped;  // when `whole` is a mapped file
    std::size_t dataStart = 0;
    std::vector<Entry> entries;
    std::map<std::string, std::size_t, std::less<>> byName;  // entry index by asset name
};

struct AssetBundleLoad {
    std::optional<AssetBundle> bundle;  // empty on failure
    std::string error;
    explicit operator bool() const { return bundle.has_value(); }
};

// Builds a bundle file. Each add returns false (and changes nothing) for an empty or repeated
// asset name, an empty texture or clip, or prefab data that is not JSON.
class BundleWriter {
public:
    explicit BundleWriter(std::string bundleName);
    ~BundleWriter();
    BundleWriter(BundleWriter&&) noexcept;
    BundleWriter& operator=(BundleWriter&&) noexcept;

    bool addText(std::string name, std::string_view text);
    bool addBytes(std::string name, std::span<const std::uint8_t> bytes);  // a "text" asset
    bool addTexture(std::string name, const Texture& texture);             // stored as PNG
    bool addImageFile(std::string name, std::span<const std::uint8_t> pngOrJpeg);
    bool addAudioClip(std::string name, const AudioClip& clip);  // stored as 16-bit WAV
    bool addWavFile(std::string name, std::span<const std::uint8_t> wav);
    bool addPrefab(std::string name, std::string templateName, std::string_view dataJson = "null");

    std::vector<std::uint8_t> bytes() const;
    // Whole or nothing (files::writeAtomic).
    bool writeFile(const std::filesystem::path& file, std::string* error = nullptr) const;

private:
    struct State;
    bool addRange(std::string name, AssetKind kind, std::span<const std::uint8_t> bytes);
    bool nameFree(const std::string& name) const;

    std::unique_ptr<State> state;
};

}  // namespace engine
