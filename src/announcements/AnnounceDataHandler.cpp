/*
 * Runs the announcement update as two chained routines. GetDataOnline asks the service, turns the
 * answer into records, merges them with the cached list and saves the result; it then starts
 * GetDataLocal, which looks for a picture for each entry and raises OnGetData. When the service
 * gives no usable list, GetDataLocal starts without one and reads the cache instead. Both rely on
 * _LocalPath and _saveLoadManager, which Initialize sets together, so the methods that start them
 * call it first when the manager is missing.
 */
#include "announcements/AnnounceDataHandler.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "announcements/AnnouncementManager.h"
#include "announcements/AnnouncementSettings.h"
#include "platform/core/Engine.h"
#include "platform/io/Files.h"
#include "platform/io/ImageDecode.h"
#include "platform/io/Json.h"
#include "platform/io/Web.h"
#include "services/DownloadLimits.h"

namespace faunix {

ENGINE_ACTIONS(AnnounceDataHandler, GetDataNotif, RecheckIfStillNeedLoading, DestroyLocalData)

namespace fs = std::filesystem;

namespace {

// Answers are logged, but not without end.
constexpr std::size_t maxLoggedBody = 4096;

std::string clipped(const std::string& text) {
    if (text.size() <= maxLoggedBody) return text;
    return text.substr(0, maxLoggedBody) + "... (" + std::to_string(text.size()) + " bytes)";
}

engine::ImageLimits pictureLimits() {
    return {AnnounceDataHandler::maxPictureSide,
            static_cast<std::uint64_t>(AnnounceDataHandler::maxPictureSide) * AnnounceDataHandler::maxPictureSide};
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // std::tolower is defined only for unsigned char values and EOF, so a negative char has to
        // be converted first.
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (std::tolower(x) != std::tolower(y)) return false;
    }
    return true;
}

}  // namespace

void AnnounceDataHandler::awake() {
    const AnnouncementSettings& settings = engine().service<AnnouncementSettings>();
    if (notificationServiceBase.empty()) notificationServiceBase = settings.notificationServiceBase;
    if (_AppName.empty()) _AppName = settings.appName;
}

void AnnounceDataHandler::Initialize() {
    const std::string& persistent = engine().application().persistentDataPath;
    // _LocalPath ends in a slash because paths are made by plain joining, as in _LocalPath +
    // notif/ + not.mb; the save manager gets the bare folder and is given names relative to it.
    _LocalPath = persistent + "/";
    _saveLoadManager = std::make_unique<SaveLoadManager>(persistent, &log());
}

// GetDataOnline assigns `local` before it ends, so the handler counts as busy through the
// hand-over.
bool AnnounceDataHandler::busy() const { return isRunning(online) || isRunning(local); }

void AnnounceDataHandler::GetDataNotif() {
    if (!_saveLoadManager) Initialize();
    online = startRoutine(GetDataOnline(), "GetDataOnline");
}

void AnnounceDataHandler::RecheckIfStillNeedLoading() {
    AnnouncementManager* manager = AnnouncementManager::Instance.get();
    if (!manager || !manager->IsLoading() || busy()) return;
    if (!_saveLoadManager) Initialize();
    // No list is passed, so GetDataLocal reads the cache; without a readable one it ends and
    // OnGetData is not raised.
    startLocal(std::nullopt);
}

void AnnounceDataHandler::UpdateLocalData(const NotifResponseData& notifResponseData) {
    if (!_saveLoadManager) Initialize();
    std::error_code ec;
    fs::create_directories(_LocalPath + _PATH, ec);
    _saveLoadManager->SaveData(std::string(_PATH) + LOCAL_FILENAME, notifResponseData);
}

void AnnounceDataHandler::DestroyLocalData() {
    if (_LocalPath.empty()) Initialize();
    const fs::path folder = _LocalPath + _PATH;
    std::error_code ec;
    // fs::remove takes a single directory, not its contents; for a folder with files it fails, and
    // the error ends in `ec`.
    if (fs::is_directory(folder, ec)) fs::remove(folder, ec);  // only when empty
}

std::optional<std::string> AnnounceDataHandler::pictureName(const std::string& address) {
    std::string_view rest = address;
    const std::size_t cut = rest.find_first_of("?#");
    // Cut before looking for the last slash, since a query may hold slashes too: a.png?next=/b
    // gives a.png, where the other order would give b.
    if (cut != std::string_view::npos) rest = rest.substr(0, cut);
    const std::size_t slash = rest.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? rest : rest.substr(slash + 1);
    if (name.empty() || name.size() > 200 || name.front() == '.') return std::nullopt;
    // The cast matters where char is signed: bytes from 0x80 up would be negative, fall under 0x20
    // and bar every non-ASCII name.
    for (const char c : name)
        if (c == '\\' || c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return std::nullopt;
    // Pictures share the folder with the cache file, and on a file system that ignores case a
    // picture called NOT.MB would overwrite it.
    if (equalsIgnoringCase(name, "Temp") || equalsIgnoringCase(name, LOCAL_FILENAME)) return std::nullopt;
    return std::string(name);
}

std::vector<NotifData> AnnounceDataHandler::merge(const std::vector<NotifData>& fresh,
                                                  const std::vector<NotifData>& cached) {
    // One pass over each list: the first cached entry of an id gives its state.
    std::unordered_map<std::string_view, const NotifData*> before;
    before.reserve(cached.size());
    // emplace leaves an id already in the map alone. The keys are views into the strings of
    // `cached`, so that list must stay unchanged while the map is in use.
    for (const NotifData& old : cached) before.emplace(textOf(old.id), &old);
    std::vector<NotifData> merged;
    merged.reserve(fresh.size());
    std::unordered_set<std::string_view> seen;
    seen.reserve(fresh.size());
    for (const NotifData& entry : fresh) {
        const std::string& id = textOf(entry.id);
        if (!seen.insert(id).second) continue;
        NotifData out = entry;
        // State comes from the cache alone, so whatever the fresh entry brought is cleared first.
        // With A spawned in the cache, a fresh A, B, A gives A spawned, then B with both clear.
        out.alreadySpawned = false;
        out.first_spawn_at.reset();
        if (auto it = before.find(id); it != before.end()) {
            out.alreadySpawned = it->second->alreadySpawned;
            out.first_spawn_at = it->second->first_spawn_at;
        }
        merged.push_back(std::move(out));
    }
    return merged;
}

std::optional<NotifResponseData> AnnounceDataHandler::parseAnswer(const std::string& body, std::string* error) {
    engine::Json document = engine::Json::parse(body, error);
    if (!document.isValid()) return std::nullopt;
    if (!document.isObject()) {
        if (error) *error = "the answer is not a JSON object";
        return std::nullopt;
    }
    NotifResponseData answer;
    engine::jsonRead(document["code"], answer.code);
    engine::jsonRead(document["success"], answer.success);
    engine::jsonRead(document["messages"], answer.messages);
    const engine::Json data = document["data"];
    // A missing or null `data` leaves answer.data unset, while an empty array gives an empty list.
    // GetDataOnline treats them differently: unset means use the cache, empty goes on to the
    // merge.
    if (data.isArray()) {
        std::vector<NotifData> entries;
        entries.reserve(data.size());
        for (std::size_t i = 0; i < data.size(); ++i) {
            const engine::Json entry = data[i];
            if (!entry.isObject()) continue;
            NotifData record;
            engineJsonRead(entry, record);
            entries.push_back(std::move(record));
        }
        answer.data = std::move(entries);
    }
    return answer;
}

engine::Routine AnnounceDataHandler::GetDataOnline() {
    const double now = std::floor(time().utcNow());
    const std::string currentTime = std::to_string(static_cast<long long>(now));
    const std::string device = engine().application().platform == engine::Platform::Android ? "android" : "ios";
    std::shared_ptr<engine::WebRequest> request = engine().web().get(
        API_GET_NOTIFICATION() + "currentTime=" + currentTime + "&app=" + _AppName + "&device=" + device,
        {engine().service<DownloadLimits>().answerBytes});
    co_await request;

    if (request->result() == engine::WebError::Connection) {
        log().warning("Announcements: no answer from the notification service (" + request->error() +
                      "); using the cache");
        startLocal(std::nullopt);
        co_return;
    }
    const std::string body = request->text();
    log().info(clipped(body));
    std::string error;
    std::optional<NotifResponseData> answer = parseAnswer(body, &error);
    if (!answer || !answer->data) {
        log().warning("Announcements: the answer holds no announcement list" +
                      (error.empty() ? "" : " (" + error + ")") + "; using the cache");
        startLocal(std::nullopt);
        co_return;
    }

    std::vector<NotifData>& entries = *answer->data;
    // Ids must be set before the merge, which pairs by them: 1700000000, 1800000000 and Zoo day
    // join to 17000000001800000000Zoo day. Any imageName the record already had is replaced here.
    for (NotifData& entry : entries) {
        entry.id = textOf(entry.started_at) + textOf(entry.expired_at) + textOf(entry.title);
        entry.imageName = pictureName(textOf(entry.image));
        if (entry.imageName)
            entry.localImagePath = _LocalPath + _PATH + *entry.imageName;
        else
            entry.localImagePath.reset();
    }
    // Copied before the merge, so this list can still hold repeated ids and does not have the
    // cached flags.
    _NotifData = entries;

    std::error_code ec;
    fs::create_directories(_LocalPath + _PATH, ec);
    // Checked first so that a first run, with no cache yet, does not log a warning from readCache.
    const bool cacheExists = fs::is_regular_file(cachePath(), ec);
    std::optional<NotifResponseData> cached = cacheExists ? readCache() : std::nullopt;
    if (cached) {
        answer->data = merge(entries, cached->data.value_or(std::vector<NotifData>{}));
        if (answer->data->empty()) {
            OnGetData.raise(std::nullopt, {});
            co_return;
        }
    } else {
        answer->data = merge(entries, {});
    }
    // A failed write costs only the cache: the list in memory still goes on to GetDataLocal.
    try {
        UpdateLocalData(*answer);
    } catch (const StorageError& failure) {
        log().error(std::string("Announcements: the cache could not be written: ") + failure.what());
    }
    startLocal(std::move(answer));
}

std::optional<NotifResponseData> AnnounceDataHandler::readCache() {
    try {
        std::optional<NotifResponseData> cached =
            _saveLoadManager->LoadData<NotifResponseData>(std::string(_PATH) + LOCAL_FILENAME);
        if (cached) return cached;
        log().warning("Announcements: the cache holds no list");
    } catch (const StorageError& failure) {
        log().warning(std::string("Announcements: the cache cannot be read, counted as none: ") + failure.what());
    }
    return std::nullopt;
}

void AnnounceDataHandler::startLocal(std::optional<NotifResponseData> list) {
    local = startRoutine(GetDataLocal(std::move(list)), "GetDataLocal");
}

std::shared_ptr<engine::Sprite> AnnounceDataHandler::storedPicture(const std::string& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    // `ec` is tested first because file_size returns a huge value on error. Checking the size
    // before readAll keeps an oversized file out of memory; the null result makes GetDataLocal try
    // the address instead.
    if (ec || size == 0 || size > maxPictureBytes) return nullptr;
    const auto bytes = engine::files::readAll(path);
    if (!bytes) return nullptr;
    return engine::Sprite::create(
        engine::Texture::loadImage(*bytes, fs::path(path).stem().string(), nullptr, pictureLimits()));
}

// Takes the list by value because the routine is suspended between frames and outlives the
// caller's variable.
engine::Routine AnnounceDataHandler::GetDataLocal(std::optional<NotifResponseData> list) {
    if (!list) {
        std::error_code ec;
        if (!fs::is_regular_file(cachePath(), ec)) co_return;
        list = readCache();
        if (!list) co_return;
    }
    std::vector<NotifImageData> images;
    const std::vector<NotifData> entries = list->data.value_or(std::vector<NotifData>{});
    images.reserve(entries.size());
    for (const NotifData& entry : entries) {
        std::shared_ptr<engine::Sprite> picture;
        // Only names this handler made itself are stored (a cache edited by hand gets no say).
        const std::optional<std::string> name = pictureName(textOf(entry.imageName));
        // The stored name must come through pictureName unchanged: sub/zoo.png would give zoo.png,
        // which differs, so that entry gets no picture.
        if (name && name == entry.imageName) {
            const std::string path = _LocalPath + _PATH + *name;
            picture = storedPicture(path);
            const std::string& address = textOf(entry.image);
            if (!picture && (address.starts_with("http://") || address.starts_with("https://"))) {
                const std::uint64_t limit =
                    std::min<std::uint64_t>(engine().service<DownloadLimits>().pictureBytes, maxPictureBytes);
                std::shared_ptr<engine::WebRequest> request = engine().web().get(address, {limit, true});
                co_await request;
                const long status = request->responseCode();
                const auto& body = request->data();
                if (request->succeeded() && status >= 200 && status < 300 && body.size() <= maxPictureBytes) {
                    // Decoded before it is written, so a body that is no picture never reaches the
                    // folder.
                    auto texture =
                        engine::Texture::loadImage(body, fs::path(*name).stem().string(), nullptr, pictureLimits());
                    if (texture) {
                        // A failed write is only logged: the picture is still used now, and is
                        // fetched again when no file is found next time.
                        std::string error;
                        if (!engine::files::writeAtomic(path, std::span<const std::uint8_t>(body), &error))
                            log().warning("Announcements: the picture " + *name + " could not be stored: " + error);
                        picture = engine::Sprite::create(std::move(texture));
                    }
                }
                if (!picture)
                    log().warning("Announcements: no picture from " + address + " (" +
                                  (request->succeeded() ? "not a PNG or JPEG picture" : request->error()) + ")");
            }
        }
        sprite = picture;
        // Added even when the picture is null, so that the pictures line up one for one with the
        // list's entries.
        images.push_back(NotifImageData{textOf(entry.id), std::move(picture)});
        co_await engine::nextFrame();
    }
    OnGetData.raise(list, images);
}

}  // namespace faunix
