#pragma once
// AnnouncementManager: holds the announcement list for the whole app run. It lives on an object
// that survives scene changes; a second manager (its scene loaded again) removes its own object.
//
//   start        keep the object; IsLoading = true; listen to the loader's OnGetData; Initialize()
//                and GetDataNotif() on the loader.
//   GetData      IsLoading = false; Data = the list (or nothing); the pictures.
//   GetImageByID the picture of the first entry with that id, nullptr when none.
//   RemoveCurrentAnnounceData   forgets the list for this run.
//   ClearData    the loader's DestroyLocalData.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "announcements/AnnounceDataHandler.h"
#include "announcements/NotifData.h"
#include "platform/core/Actions.h"
#include "platform/core/ClassInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace faunix {

class AnnouncementManager : public engine::Component {
    ENGINE_COMPONENT(AnnouncementManager)

public:
    // The live manager; empty until one is created.
    static engine::ClassInstance<AnnouncementManager> Instance;

    engine::Ref<AnnounceDataHandler> _AnnounceDataHandler;

    AnnounceDataHandler* announceDataHandler() const { return _AnnounceDataHandler.get(); }
    // The list: nothing until loaded and after the pop-up has been closed.
    std::optional<NotifResponseData>& Data() { return _Data; }
    const std::optional<NotifResponseData>& Data() const { return _Data; }
    const std::vector<NotifImageData>& announceImages() const { return _AnnounceImages; }
    bool IsLoading() const { return _IsLoading; }

    void awake() override;
    void start() override;

    void GetData(const std::optional<NotifResponseData>& data, const std::vector<NotifImageData>& sprites);
    std::shared_ptr<engine::Sprite> GetImageByID(const std::string& announceid) const;
    void RemoveCurrentAnnounceData();
    void ClearData();

private:
    std::optional<NotifResponseData> _Data;
    std::vector<NotifImageData> _AnnounceImages;
    bool _IsLoading = false;
    bool duplicate = false;
};

}  // namespace faunix
