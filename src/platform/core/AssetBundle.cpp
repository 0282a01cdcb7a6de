/*
 * Reads and writes bundles: a magic line, a line with the manifest's length, a JSON manifest, then
 * the assets' bytes end to end. Both loaders go through parse, which checks the whole manifest
 * before a bundle exists, so the load methods can slice the data without checking ranges again.
 * Those methods find an entry by name and kind, decode or copy its bytes, then let the mapped
 * pages go. Copies of a bundle share the bytes through their owner. BundleWriter gathers entries
 * and data side by side and puts the same layout together at the end.
 */
#include "platform/core/AssetBundle.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>

#include "platform/io/Files.h"

namespace engine {

namespace {

// Far above any bundle of ours; a length beyond it is a damaged file, not a manifest to allocate for.
constexpr std::size_t maxManifestBytes = 16u << 20;
// Enough for the largest length allowed, 16777216, and few enough that the number cannot overflow
// 64 bits.
constexpr std::size_t maxLengthDigits = 10;

// Leaves the bundle unset, so the caller has only the reason.
AssetBundleLoad failed(std::string error) {
    AssetBundleLoad load;
    load.error = "Bad asset bundle: " + std::move(error);
    return load;
}

// The error pointer is optional throughout; with null the message is dropped.
bool setError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// Tries each kind against assetKindName, so the two directions cannot disagree. A new kind must
// join this list too, or parse refuses its assets as of unknown type.
std::optional<AssetKind> kindFromName(std::string_view name) {
    for (AssetKind kind : {AssetKind::Text, AssetKind::Texture, AssetKind::Audio, AssetKind::Prefab})
        if (assetKindName(kind) == name) return kind;
    return std::nullopt;
}

// A whole, non-negative number that fits in 64 bits.
std::optional<std::uint64_t> byteCount(const Json& value) {
    // A number held as text, such as "12", is refused here.
    if (!value.isNumber()) return std::nullopt;
    const long long whole = value.asInt64(-1);
    // Comparing as doubles refuses fractions: 12.5 equals no whole number, whatever the conversion
    // made of it.
    if (whole < 0 || value.asDouble() != static_cast<double>(whole)) return std::nullopt;
    return static_cast<std::uint64_t>(whole);
}

}  // namespace

// These words are stored in the manifest, so changing one makes bundles already written
// unreadable.
std::string_view assetKindName(AssetKind kind) {
    switch (kind) {
        case AssetKind::Text: return "text";
        case AssetKind::Texture: return "texture";
        case AssetKind::Audio: return "audio";
        case AssetKind::Prefab: return "prefab";
    }
    return "text";
}

// ---- BundleTemplates ---------------------------------------------------------------------------

void BundleTemplates::add(std::string name, BundleTemplate build) {
    // A name belongs to one of the two maps only, and the latest registration wins. Were the old
    // entry left, loadPrefab, which asks for the template with assets first, would go on using it.
    if (const auto it = assetTemplates.find(name); it != assetTemplates.end()) assetTemplates.erase(it);
    templates.insert_or_assign(std::move(name), std::move(build));
}

void BundleTemplates::addWithAssets(std::string name, BundleAssetTemplate build) {
    // The same rule the other way round, so that find no longer gives the replaced template.
    if (const auto it = templates.find(name); it != templates.end()) templates.erase(it);
    assetTemplates.insert_or_assign(std::move(name), std::move(build));
}

// The pointer leads into the map, and registering the name again replaces or removes what it
// points at; loadPrefab therefore copies the template.
const BundleTemplate* BundleTemplates::find(std::string_view name) const {
    const auto it = templates.find(name);
    return it == templates.end() ? nullptr : &it->second;
}

const BundleAssetTemplate* BundleTemplates::findWithAssets(std::string_view name) const {
    const auto it = assetTemplates.find(name);
    return it == assetTemplates.end() ? nullptr : &it->second;
}

// ---- reading -----------------------------------------------------------------------------------

AssetBundleLoad AssetBundle::loadFromFile(const std::filesystem::path& file) {
    std::shared_ptr<const files::MappedFile> mapped = files::MappedFile::open(file);
    if (!mapped) {
        AssetBundleLoad load;
        load.error = "Cannot read asset bundle " + file.string();
        return load;
    }
    const std::span<const std::uint8_t> bytes = mapped->bytes();
    // The mapping is passed as a copy of the shared pointer: the bundle keeps it as the owner of
    // its bytes, and it is still needed below.
    AssetBundleLoad load = parse(bytes, mapped);
    if (!load) {
        load.error += " (" + file.string() + ")";
        return load;
    }
    // Only the manifest has been read: its pages are not needed again.
    mapped->release(bytes.first(load.bundle->dataStart));
    // Set for bundles read from a file only; letGo and loadDeferredAudioClip tell the two sorts of
    // bundle apart by it.
    load.bundle->mapped = std::move(mapped);
    return load;
}

// The bytes move into a shared vector, so the view taken of them stays good when the pointer to it
// is handed on.
AssetBundleLoad AssetBundle::loadFromMemory(std::vector<std::uint8_t> bytes) {
    auto owned = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    const std::span<const std::uint8_t> all(*owned);
    return parse(all, std::move(owned));
}

// Builds the bundle from views into bytes, which owner must keep alive. Any fault returns at once
// and drops the half-built bundle, so a caller never gets one with some of its assets.
AssetBundleLoad AssetBundle::parse(std::span<const std::uint8_t> bytes, std::shared_ptr<const void> owner) {
    const std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!all.starts_with(magicLine)) return failed("not a bundle file (no FAUNIXBUNDLE 1 line)");

    // The manifest's length: decimal digits and a line feed.
    std::size_t at = magicLine.size();
    const std::size_t lineEnd = all.find('\n', at);
    // Refuses a missing line feed, an empty line and too many digits, before any number is read.
    if (lineEnd == std::string_view::npos || lineEnd == at || lineEnd - at > maxLengthDigits)
        return failed("no manifest length");
    std::uint64_t manifestSize = 0;
    const char* first = all.data() + at;
    const char* last = all.data() + lineEnd;
    const auto [end, ec] = std::from_chars(first, last, manifestSize);
    // from_chars takes no leading space or sign for an unsigned number and stops at the first
    // other character, so "12a" ends before last and is refused.
    if (ec != std::errc() || end != last) return failed("no manifest length");
    at = lineEnd + 1;
    if (manifestSize > maxManifestBytes) return failed("manifest too large");
    // The line feed was found inside the text, so at is at most the size and the subtraction
    // cannot wrap.
    if (manifestSize > all.size() - at) return failed("truncated manifest");

    std::string parseError;
    const Json manifest = Json::parse(all.substr(at, manifestSize), &parseError);
    if (!manifest.isValid()) return failed("manifest is not JSON: " + parseError);
    if (!manifest.isObject()) return failed("manifest is not an object");
    at += manifestSize;

    AssetBundle bundle;
    // Not checked: a bundle is not refused for its name, which findKind puts into its message.
    bundle.bundleName = manifest["name"].asString();
    const std::optional<std::uint64_t> dataSize = byteCount(manifest["dataSize"]);
    if (!dataSize) return failed("manifest has no dataSize");
    const std::size_t present = all.size() - at;
    // The data must fill the rest exactly. With a dataSize of 100, 90 bytes left are a truncated
    // file and 110 are refused as well. Once this holds, an asset range checked against dataSize
    // lies within the bytes.
    if (*dataSize > present)
        return failed("truncated data (" + std::to_string(present) + " of " + std::to_string(*dataSize) + " bytes)");
    if (*dataSize < present) return failed("unexpected bytes after the data");

    const Json assets = manifest["assets"];
    if (!assets.isArray()) return failed("manifest has no asset list");
    for (std::size_t i = 0; i < assets.size(); ++i) {
        const Json item = assets[i];
        const std::string where = "asset " + std::to_string(i);
        if (!item.isObject()) return failed(where + " is not an object");
        Entry entry;
        if (!item["name"].isString() || item["name"].asString().empty()) return failed(where + " has no name");
        entry.name = item["name"].asString();
        // The index is the place the entry will take when it is pushed at the end of this pass. A
        // failure in between returns, so the map is never used with an index that has no entry.
        if (!bundle.byName.emplace(entry.name, bundle.entries.size()).second)
            return failed("asset " + entry.name + " is listed twice");
        const std::optional<AssetKind> kind = kindFromName(item["type"].asString());
        if (!item["type"].isString() || !kind) return failed("asset " + entry.name + " has an unknown type");
        entry.kind = *kind;
        // A prefab has no bytes in the data part: its template's name and its JSON are in the
        // manifest itself.
        if (entry.kind == AssetKind::Prefab) {
            if (!item["template"].isString() || item["template"].asString().empty())
                return failed("prefab " + entry.name + " names no template");
            entry.templateName = item["template"].asString();
            entry.data = item["data"];
        } else {
            const std::optional<std::uint64_t> offset = byteCount(item["offset"]);
            const std::optional<std::uint64_t> size = byteCount(item["size"]);
            if (!offset || !size) return failed("asset " + entry.name + " has no byte range");
            // The offset is compared first so that the subtraction cannot wrap. With 100 bytes of
            // data, offset 90 and size 20 fail since only 10 are left, while offset 100 with size
            // 0 passes as an empty asset.
            if (*offset > *dataSize || *size > *dataSize - *offset)
                return failed("asset " + entry.name + " lies outside the data");
            entry.offset = static_cast<std::size_t>(*offset);
            entry.size = static_cast<std::size_t>(*size);
        }
        bundle.entries.push_back(std::move(entry));
    }
    // Offsets in the manifest count from here, not from the start of the file, so they do not
    // depend on how long the manifest is.
    bundle.dataStart = at;
    // Keeps the bytes alive for this bundle and its copies; the spans below own nothing.
    bundle.content = std::move(owner);
    bundle.whole = bytes;

    AssetBundleLoad load;
    load.bundle = std::move(bundle);
    return load;
}

// In the order of the manifest.
std::vector<std::string> AssetBundle::assetNames() const {
    std::vector<std::string> names;
    for (const Entry& entry : entries) names.push_back(entry.name);
    return names;
}

std::optional<AssetKind> AssetBundle::kindOf(std::string_view asset) const {
    const Entry* entry = find(asset);
    return entry ? std::optional<AssetKind>(entry->kind) : std::nullopt;
}

// The map holds indexes rather than pointers, so it stays right when a bundle is copied. The entry
// returned belongs to this bundle and must not outlive it.
const AssetBundle::Entry* AssetBundle::find(std::string_view asset) const {
    const auto it = byName.find(asset);
    return it == byName.end() ? nullptr : &entries[it->second];
}

// Null for an unknown name and for an asset of another kind, each with its own message, so no
// loader is given bytes meant for another.
const AssetBundle::Entry* AssetBundle::findKind(std::string_view asset, AssetKind kind, std::string* error) const {
    const Entry* entry = find(asset);
    if (!entry) {
        setError(error, "No asset " + std::string(asset) + " in bundle " + bundleName);
        return nullptr;
    }
    if (entry->kind != kind) {
        setError(error,
                 "Asset " + std::string(asset) + " is of type " + std::string(assetKindName(entry->kind)) + ", not " +
                     std::string(assetKindName(kind)));
        return nullptr;
    }
    return entry;
}

// A view, not a copy. It relies on the range check in parse.
std::span<const std::uint8_t> AssetBundle::bytesOf(const Entry& entry) const {
    return whole.subspan(dataStart + entry.offset, entry.size);
}

// Called after the bytes were copied or decoded. It does nothing for a bundle loaded from memory.
void AssetBundle::letGo(const Entry& entry) const {
    if (mapped) mapped->release(bytesOf(entry));
}

std::optional<std::string> AssetBundle::loadText(std::string_view asset, std::string* error) const {
    const Entry* entry = findKind(asset, AssetKind::Text, error);
    if (!entry) return std::nullopt;
    const auto bytes = bytesOf(*entry);
    // The copy has to be made before the pages are let go.
    std::string text(bytes.begin(), bytes.end());
    letGo(*entry);
    return text;
}

// Looks for the text kind, because addBytes stores raw bytes under it; the same asset can be read
// with loadText too.
std::optional<std::vector<std::uint8_t>> AssetBundle::loadBytes(std::string_view asset, std::string* error) const {
    const Entry* entry = findKind(asset, AssetKind::Text, error);
    if (!entry) return std::nullopt;
    const auto bytes = bytesOf(*entry);
    std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
    letGo(*entry);
    return copy;
}

std::shared_ptr<Texture> AssetBundle::loadTexture(std::string_view asset, std::string* error) const {
    const Entry* entry = findKind(asset, AssetKind::Texture, error);
    if (!entry) return nullptr;
    std::shared_ptr<Texture> texture = Texture::loadImage(bytesOf(*entry), entry->name, error);
    // Reached whether or not the image could be decoded, so a failed load lets its pages go as
    // well.
    letGo(*entry);
    return texture;
}

std::shared_ptr<Sprite> AssetBundle::loadSprite(std::string_view asset, std::string* error) const {
    return Sprite::create(loadTexture(asset, error));
}

std::shared_ptr<AudioClip> AssetBundle::loadAudioClip(std::string_view asset, std::string* error) const {
    const Entry* entry = findKind(asset, AssetKind::Audio, error);
    if (!entry) return nullptr;
    std::shared_ptr<AudioClip> clip = AudioClip::loadBytes(bytesOf(*entry), entry->name, error);
    letGo(*entry);
    return clip;
}

std::shared_ptr<AudioClip> AssetBundle::loadDeferredAudioClip(std::string_view asset, std::string* error) const {
    const Entry* entry = findKind(asset, AssetKind::Audio, error);
    if (!entry) return nullptr;
    // Without a mapping the clip is given the owner of the whole buffer, to hold while it still
    // has to decode.
    if (!mapped) return AudioClip::loadDeferred(bytesOf(*entry), content, entry->name, error);
    // The clip holds its part of the file; the pages its header was read from go now, and the
    // rest when it has decoded (or goes undecoded).
    std::shared_ptr<AudioClip> clip = AudioClip::loadDeferred(
        bytesOf(*entry), std::make_shared<files::MappedPart>(mapped, bytesOf(*entry)), entry->name, error);
    letGo(*entry);
    return clip;
}

// Passes no error, so a missing asset and one that is no prefab look the same to the caller.
std::optional<std::string> AssetBundle::prefabTemplate(std::string_view asset) const {
    const Entry* entry = findKind(asset, AssetKind::Prefab, nullptr);
    return entry ? std::optional<std::string>(entry->templateName) : std::nullopt;
}

// An empty Json stands for a missing prefab as well as for one of another kind.
Json AssetBundle::prefabData(std::string_view asset) const {
    const Entry* entry = findKind(asset, AssetKind::Prefab, nullptr);
    return entry ? entry->data : Json();
}

std::optional<Prefab> AssetBundle::loadPrefab(std::string_view asset, const BundleTemplates& templates,
                                              std::string* error) const {
    const Entry* entry = findKind(asset, AssetKind::Prefab, error);
    if (!entry) return std::nullopt;
    // Looked up first, since only this sort of template is handed the bundle. The lambda holds
    // copies of the template, the data and the bundle, so the prefab can outlive this bundle and
    // the registry.
    if (const BundleAssetTemplate* withAssets = templates.findWithAssets(entry->templateName)) {
        auto bundle = std::make_shared<const AssetBundle>(*this);  // shares the bytes
        return Prefab{entry->name, [build = *withAssets, data = entry->data, bundle](GameObject& root) {
                          build(root, data, *bundle);
                      }};
    }
    const BundleTemplate* build = templates.find(entry->templateName);
    // A template nobody registered fails here, at loading, and not later when the prefab is built.
    if (!build) {
        setError(error,
                 "Prefab " + entry->name + " needs the template " + entry->templateName + ", which is not registered");
        return std::nullopt;
    }
    // Copies again: registering the name anew does not change prefabs already loaded.
    return Prefab{entry->name, [build = *build, data = entry->data](GameObject& root) { build(root, data); }};
}

// ---- writing -----------------------------------------------------------------------------------

struct BundleWriter::State {
    std::string name;
    // Starts as an array because a default JSON value is null, and parse would refuse the manifest
    // of an empty bundle.
    nlohmann::json assets = nlohmann::json::array();
    std::vector<std::uint8_t> data;
    // The names of every asset, prefabs included, kept for the duplicate check.
    std::vector<std::string> names;
};

BundleWriter::BundleWriter(std::string bundleName) : state(std::make_unique<State>()) {
    state->name = std::move(bundleName);
}
// Defaulted here, after State is defined, because unique_ptr needs the complete type to delete it.
// A writer that was moved from has no state and must not be used until another is assigned to it.
BundleWriter::~BundleWriter() = default;
BundleWriter::BundleWriter(BundleWriter&&) noexcept = default;
BundleWriter& BundleWriter::operator=(BundleWriter&&) noexcept = default;

// Refuses what parse would refuse: an empty name or one used before.
bool BundleWriter::nameFree(const std::string& name) const {
    return !name.empty() && std::find(state->names.begin(), state->names.end(), name) == state->names.end();
}

bool BundleWriter::addRange(std::string name, AssetKind kind, std::span<const std::uint8_t> bytes) {
    if (!nameFree(name)) return false;
    // The offset is the data's size before the bytes are appended, so the entry must be made
    // first. A 10-byte asset gets offset 0, and a 5-byte one after it gets offset 10, with no
    // padding between them.
    state->assets.push_back({{"name", name},
                             {"type", std::string(assetKindName(kind))},
                             {"offset", state->data.size()},
                             {"size", bytes.size()}});
    state->data.insert(state->data.end(), bytes.begin(), bytes.end());
    state->names.push_back(std::move(name));
    return true;
}

bool BundleWriter::addText(std::string name, std::string_view text) {
    return addRange(std::move(name), AssetKind::Text,
                    std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool BundleWriter::addBytes(std::string name, std::span<const std::uint8_t> bytes) {
    return addRange(std::move(name), AssetKind::Text, bytes);
}

bool BundleWriter::addTexture(std::string name, const Texture& texture) {
    const std::vector<std::uint8_t> png = texture.encodePng();
    // An empty encoding counts as a failure, and nothing is added for it.
    return !png.empty() && addRange(std::move(name), AssetKind::Texture, png);
}

// The bytes are stored as given, without decoding, so a broken image shows only when loadTexture
// reads it.
bool BundleWriter::addImageFile(std::string name, std::span<const std::uint8_t> pngOrJpeg) {
    return !pngOrJpeg.empty() && addRange(std::move(name), AssetKind::Texture, pngOrJpeg);
}

bool BundleWriter::addAudioClip(std::string name, const AudioClip& clip) {
    const std::vector<std::uint8_t> wav = clip.encodeWav16();
    return !wav.empty() && addRange(std::move(name), AssetKind::Audio, wav);
}

// Checked for emptiness only, like addImageFile.
bool BundleWriter::addWavFile(std::string name, std::span<const std::uint8_t> wav) {
    return !wav.empty() && addRange(std::move(name), AssetKind::Audio, wav);
}

bool BundleWriter::addPrefab(std::string name, std::string templateName, std::string_view dataJson) {
    if (!nameFree(name) || templateName.empty()) return false;
    // With exceptions turned off, bad JSON gives a discarded value, which is tested next. Any
    // valid JSON will do, not only an object. The template's name is not looked up here;
    // loadPrefab does that.
    nlohmann::json data = nlohmann::json::parse(dataJson, nullptr, false);
    if (data.is_discarded()) return false;
    state->assets.push_back(
        {{"name", name}, {"type", "prefab"}, {"template", std::move(templateName)}, {"data", std::move(data)}});
    state->names.push_back(std::move(name));
    return true;
}

// Changes nothing in the writer, so more assets can be added afterwards and the bytes made again.
std::vector<std::uint8_t> BundleWriter::bytes() const {
    const nlohmann::json manifest = {
        {"name", state->name}, {"dataSize", state->data.size()}, {"assets", state->assets}};
    // Invalid UTF-8 in a name is replaced rather than thrown about.
    const std::string text = manifest.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::string head(AssetBundle::magicLine);
    // The length is taken from the finished text, since replacing invalid bytes can change it, and
    // it counts bytes, as parse does.
    head += std::to_string(text.size());
    head += '\n';
    head += text;
    std::vector<std::uint8_t> out(head.begin(), head.end());
    out.insert(out.end(), state->data.begin(), state->data.end());
    return out;
}

bool BundleWriter::writeFile(const std::filesystem::path& file, std::string* error) const {
    return files::writeAtomic(file, bytes(), error);
}

}  // namespace engine
