#pragma once
// AnnounceDataHandler: fetches the announcement list, merges it with the cache notif/not.mb,
// fetches or loads the pictures and hands both to the manager through OnGetData.
//
//   GetDataNotif()   GET (bounded by the app's answer limit) API_GET_NOTIFICATION() + "currentTime=" + UTC seconds + "&app=" + _AppName
//                    + "&device=" + ("android" on Android, else "ios"). No answer: the cache is
//                    used. An answer (any HTTP status) is logged and read as NotifResponseData;
//                    not JSON, not an object or no `data` list: the cache is used. Entries of
//                    `data` that are not objects are skipped. Each entry gets id = started_at +
//                    expired_at + title and its picture's name (below). The merge with a readable
//                    cache pairs by id (below); a non-empty result is written as the cache and its
//                    pictures are loaded; an empty one raises OnGetData with no list and leaves the
//                    cache as it was. Without a cache (or with one that cannot be read, which counts
//                    as none) the new list is written as the cache and its pictures loaded.
//   Merge            the new list in its order, each id once (the first); an id the cache holds
//                    takes that entry's alreadySpawned and first_spawn_at, a new id starts with
//                    both clear.
//   Picture name     the address's last "/" piece with any query and fragment cut off; only a
//                    plain name (no "/" or "\", no leading ".", not "Temp" or "not.mb", no control
//                    characters) is stored, as notif/NAME; anything else means no picture.
//   Pictures         in list order, one frame apart: a stored file that decodes is used; else the
//                    address (http or https only) is fetched, and only a 2xx body of at most
//                    maxPictureBytes (and the app's picture limit) that decodes as PNG or JPEG is written whole to notif/NAME;
//                    anything else is no picture, tried again next run. Then OnGetData(list, pictures).
//   RecheckIfStillNeedLoading()   while the manager still waits and no routine of this handler
//                    runs, loads the cached list's pictures again.
//   UpdateLocalData(list)   writes the list as the cache (whole or not at all; throws StorageError).
//   DestroyLocalData()      removes notif/ when it exists and is empty.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "announcements/NotifData.h"
#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/core/Texture.h"
#include "services/SaveLoadManager.h"

namespace faunix {

class AnnounceDataHandler : public engine::Component {
    ENGINE_COMPONENT(AnnounceDataHandler)

public:
    static constexpr const char* servicePath = "/os/util/get-notification-list?";
    static constexpr const char* LOCAL_FILENAME = "not.mb";
    static constexpr const char* _PATH = "notif/";
    static constexpr std::size_t maxPictureBytes = 8u << 20;
    static constexpr int maxPictureSide = 4096;

    // Settings (copied from AnnouncementSettings when left empty).
    std::string notificationServiceBase;
    std::string _AppName;

    std::vector<NotifData> _NotifData;       // the list of the last answer
    std::string _LocalPath;                  // the persistent data folder + "/"
    std::shared_ptr<engine::Sprite> sprite;  // the picture handled last

    // (list or nothing, pictures)
    engine::Event<AnnounceDataHandler, const std::optional<NotifResponseData>&, const std::vector<NotifImageData>&>
        OnGetData;

    std::string API_GET_NOTIFICATION() const { return notificationServiceBase + servicePath; }
    std::string cachePath() const { return _LocalPath + _PATH + LOCAL_FILENAME; }

    void awake() override;

    void Initialize();
    void GetDataNotif();
    void RecheckIfStillNeedLoading();
    void UpdateLocalData(const NotifResponseData& notifResponseData);
    void DestroyLocalData();

    // A routine of this handler is fetching or loading.
    bool busy() const;

    // The stored name of a picture address, or nothing (see above).
    static std::optional<std::string> pictureName(const std::string& address);
    // The new list with the cached flags carried over (see above).
    static std::vector<NotifData> merge(const std::vector<NotifData>& fresh, const std::vector<NotifData>& cached);
    // The answer as a record: nothing for text that is not a JSON object; entries of `data` that
    // are not objects are left out.
    static std::optional<NotifResponseData> parseAnswer(const std::string& body, std::string* error = nullptr);

private:
    engine::Routine GetDataOnline();
    engine::Routine GetDataLocal(std::optional<NotifResponseData> list);
    void startLocal(std::optional<NotifResponseData> list);
    std::optional<NotifResponseData> readCache();
    std::shared_ptr<engine::Sprite> storedPicture(const std::string& path);

    std::unique_ptr<SaveLoadManager> _saveLoadManager;
    engine::RoutineHandle online;
    engine::RoutineHandle local;
};

}  // namespace faunix
