#pragma once
// AnnouncementSettings: settings of the build for the announcements (an engine service:
// engine.service<AnnouncementSettings>()). The app's runs point the service base at the loopback
// services unless told to use others; AnnounceDataHandler copies them when it is created, for each
// of its own settings left empty.

#include <string>

namespace faunix {

struct AnnouncementSettings {
    // Base address of the notification service (its path is added by the handler).
    std::string notificationServiceBase = "https://api.faunix.invalid";
    // The application value sent with the request.
    std::string appName = "skyrix";
};

}  // namespace faunix
