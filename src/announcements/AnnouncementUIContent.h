#pragma once
// AnnouncementUIContent: one page of the announcement pop-up, made from a template.
//
//   AssignNotifData(entry, index)   keeps the entry (for display) and its index in the manager's
//                    list; the picture is the manager's GetImageByID(id) (none: an empty image);
//                    message line k goes on description label k, shown only when not empty; lines
//                    beyond the labels are dropped with a warning.
//   SelectThisContent()             title label = title, button label = button_text.
//   UpdateFlagFirstTimeSpawn()      when the manager's entry has no first showing yet (absent,
//                    empty or not a number) it gets GetEpochTimeNow() and the list is cached.
//   UpdateData()                    retires the manager's entry and caches the list.
// Both edit the manager's own list entry (the one at the page's index, when it still has the
// page's id); with the list gone they do nothing. A cache that cannot be written is logged.

#include <string>
#include <vector>

#include "announcements/NotifData.h"
#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace faunix {

class AnnouncementUIContent : public engine::Component {
    ENGINE_COMPONENT(AnnouncementUIContent)

public:
    engine::Ref<engine::Text> _UITextTitle;
    engine::Ref<engine::Image> _UIImage;
    engine::Ref<engine::Text> _UITextButtonOk;
    std::vector<engine::Ref<engine::Text>> _UITextDescription;

    const NotifData& notifData() const { return _NotifData; }
    int orderInArray() const { return _OrderInArray; }

    void AssignNotifData(const NotifData& notifdata, int orderinarray);
    void SelectThisContent();
    void UpdateData();
    void UpdateFlagFirstTimeSpawn();
    // Whole UTC seconds since 1970 (64 bits).
    long long GetEpochTimeNow() const;

    // The manager's entry this page shows; nullptr when the list is gone or changed.
    NotifData* managerEntry() const;

private:
    void cacheManagerList();

    int _OrderInArray = 0;
    NotifData _NotifData;
};

// The seconds of a first showing; nothing for an absent, empty or non-numeric text.
std::optional<long long> spawnSeconds(const OptionalText& firstSpawnAt);

}  // namespace faunix
