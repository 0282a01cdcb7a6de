#pragma once
// Our announcements for the loopback notification service: three announcements (one without a
// link, one with an empty message line) in notifications.json, and their PNG pictures, drawn
// from simple shapes, written into a storage folder. The list's picture addresses begin with
// NotificationService::addressMark, which the service replaces by its own address.

#include <filesystem>
#include <string>
#include <vector>

namespace faunix::announcements {

struct PublishedAnnouncement {
    std::string title;
    std::string startedAt;
    std::string expiredAt;
    std::vector<std::string> messages;
    std::string buttonText;
    std::string picture;  // file name in the storage folder
    std::string url;
};

// The three announcements, in the order published.
const std::vector<PublishedAnnouncement>& publishedAnnouncements();

// The answer's JSON text for `list` (picture addresses under NotificationService::picturePath).
std::string notificationListJson(const std::vector<PublishedAnnouncement>& list);

// Writes notifications.json and the pictures into `storageFolder` (whole files; those already
// the same are left alone). False and *error when a file cannot be written.
bool writeAnnouncementContent(const std::filesystem::path& storageFolder, std::string* error = nullptr);

}  // namespace faunix::announcements
