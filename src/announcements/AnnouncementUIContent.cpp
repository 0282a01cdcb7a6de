/*
 * Fills one page from a copy of an announcement and writes changes back to the list the manager
 * owns. The page displays its copy, so an edit goes to both the copy and the entry found by
 * managerEntry(), after which cacheManagerList() hands the whole list to the loader.
 * AssignNotifData has to run first, as it sets the index and id by which that entry is found.
 */
#include "announcements/AnnouncementUIContent.h"

#include <charconv>
#include <cmath>

#include "announcements/AnnouncementManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace faunix {

ENGINE_ACTIONS(AnnouncementUIContent, SelectThisContent, UpdateData, UpdateFlagFirstTimeSpawn)

std::optional<long long> spawnSeconds(const OptionalText& firstSpawnAt) {
    const std::string& text = textOf(firstSpawnAt);
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number that fits 64 bits: "170" gives 170, while "17x" stops before
    // the end and " 17" fails at once, because from_chars skips no leading space.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

long long AnnouncementUIContent::GetEpochTimeNow() const { return static_cast<long long>(std::floor(time().utcNow())); }

void AnnouncementUIContent::AssignNotifData(const NotifData& notifdata, int orderinarray) {
    _NotifData = notifdata;
    _OrderInArray = orderinarray;
    if (_UIImage) {
        const AnnouncementManager* manager = AnnouncementManager::Instance.get();
        _UIImage->sprite = manager ? manager->GetImageByID(textOf(notifdata.id)) : nullptr;
    }
    // Hiding every label first keeps lines of an earlier assignment from showing. With the lines
    // "A", "" and "B", labels 0 and 2 are shown and label 1 stays hidden.
    for (const auto& label : _UITextDescription)
        if (label) label->gameObject().setActive(false);
    const std::vector<std::string> lines = notifdata.messages.value_or(std::vector<std::string>{});
    if (lines.size() > _UITextDescription.size())
        log().warning("Announcement '" + textOf(notifdata.title) + "': " + std::to_string(lines.size()) +
                      " message lines but " + std::to_string(_UITextDescription.size()) +
                      " labels; the extra lines are left out");
    for (std::size_t k = 0; k < lines.size() && k < _UITextDescription.size(); ++k) {
        if (lines[k].empty()) continue;
        engine::Text& label = _UITextDescription[k].require();
        label.text = lines[k];
        label.gameObject().setActive(true);
    }
}

void AnnouncementUIContent::SelectThisContent() {
    _UITextTitle.require().text = textOf(_NotifData.title);
    _UITextButtonOk.require().text = textOf(_NotifData.button_text);
}

NotifData* AnnouncementUIContent::managerEntry() const {
    AnnouncementManager* manager = AnnouncementManager::Instance.get();
    if (!manager || !manager->Data() || !manager->Data()->data) return nullptr;
    std::vector<NotifData>& list = *manager->Data()->data;
    if (_OrderInArray < 0 || static_cast<std::size_t>(_OrderInArray) >= list.size()) return nullptr;
    NotifData& entry = list[static_cast<std::size_t>(_OrderInArray)];
    // After the list is replaced, the same index may hold another announcement, which the id
    // comparison rules out. The pointer leads into the manager's vector, so don't keep it across a
    // change of the list.
    return entry.id == _NotifData.id ? &entry : nullptr;
}

void AnnouncementUIContent::cacheManagerList() {
    AnnouncementManager* manager = AnnouncementManager::Instance.get();
    AnnounceDataHandler* loader = manager ? manager->announceDataHandler() : nullptr;
    if (!loader || !manager->Data()) return;
    try {
        loader->UpdateLocalData(*manager->Data());
    } catch (const StorageError& failure) {
        log().error(std::string("Announcements: the cache could not be written: ") + failure.what());
    }
}

void AnnouncementUIContent::UpdateFlagFirstTimeSpawn() {
    NotifData* entry = managerEntry();
    // A readable time is left alone, so the 24 hours count from the first showing and not from the
    // latest.
    if (!entry || spawnSeconds(entry->first_spawn_at)) return;
    entry->first_spawn_at = std::to_string(GetEpochTimeNow());
    _NotifData.first_spawn_at = entry->first_spawn_at;
    cacheManagerList();
}

void AnnouncementUIContent::UpdateData() {
    NotifData* entry = managerEntry();
    if (!entry) return;
    entry->alreadySpawned = true;
    _NotifData.alreadySpawned = true;
    cacheManagerList();
}

}  // namespace faunix
