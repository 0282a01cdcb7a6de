/*
 * Keeps one announcement list for later scenes: the first manager claims Instance and starts the
 * loader, GetData stores what comes back, and the pages edit that same list through Data().
 */
#include "announcements/AnnouncementManager.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace faunix {

ENGINE_ACTIONS(AnnouncementManager, RemoveCurrentAnnounceData, ClearData)

engine::ClassInstance<AnnouncementManager> AnnouncementManager::Instance;

void AnnouncementManager::awake() {
    if (Instance && Instance.get() != this) {
        // start() tests this flag, so a duplicate neither outlives its scene nor starts a second
        // load.
        duplicate = true;
        gameObject().destroy();
        return;
    }
    Instance = *this;
}

void AnnouncementManager::start() {
    if (duplicate) return;
    engine().dontDestroyOnLoad(gameObject());
    AnnounceDataHandler& loader = _AnnounceDataHandler.require();
    // Set before the loader is called because GetData clears it; an answer delivered during
    // GetDataNotif() would otherwise be marked as loading again.
    _IsLoading = true;
    loader.OnGetData.add(
        *this, [this](const std::optional<NotifResponseData>& data, const std::vector<NotifImageData>& sprites) {
            GetData(data, sprites);
        });
    loader.Initialize();
    loader.GetDataNotif();
}

void AnnouncementManager::GetData(const std::optional<NotifResponseData>& data,
                                  const std::vector<NotifImageData>& sprites) {
    _IsLoading = false;
    _Data = data;
    _AnnounceImages = sprites;
}

std::shared_ptr<engine::Sprite> AnnouncementManager::GetImageByID(const std::string& announceid) const {
    for (const NotifImageData& image : _AnnounceImages)
        if (image.NotifID == announceid) return image.Image;
    return nullptr;
}

// The pictures stay; an empty list makes a ShowNotifs still building pages stop.
void AnnouncementManager::RemoveCurrentAnnounceData() { _Data.reset(); }

void AnnouncementManager::ClearData() { _AnnounceDataHandler.require().DestroyLocalData(); }

}  // namespace faunix
