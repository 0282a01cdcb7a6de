#pragma once
// The announcement records: the notification service's answer (which is also the content of the
// cache file notif/not.mb) and the pictures handed to the manager.
//
// Text and list fields are optional: a key missing from the answer, or a field never set, stays
// absent, apart from an empty value, in the JSON answer and in the cache file alike.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Texture.h"
#include "platform/io/Json.h"
#include "platform/io/Nrbf.h"

namespace faunix {

using OptionalText = std::optional<std::string>;
using OptionalLines = std::optional<std::vector<std::string>>;

// The library name the cache's class records carry.
inline constexpr const char* announcementLibrary = "Faunix";

struct NotifData {
    OptionalText id;  // started_at + expired_at + title, set by the app
    OptionalText title;
    OptionalText started_at;
    OptionalText expired_at;
    OptionalText first_spawn_at;  // decimal UTC seconds of the first showing; absent or empty until then
    OptionalLines messages;       // the text lines; empty lines are not shown
    OptionalText button_text;
    OptionalText image;           // the picture's address
    OptionalText localImagePath;  // set by the app
    OptionalText url;             // opened by a tap on the page; empty for none
    OptionalText imageName;       // set by the app
    bool alreadySpawned = false;  // retired: not shown again
};
ENGINE_JSON(NotifData, id, title, started_at, expired_at, first_spawn_at, messages, button_text, image, localImagePath,
            url, imageName, alreadySpawned)
ENGINE_NRBF(NotifData, "General.Tools.Announcement.NotifData", announcementLibrary, id, title, started_at, expired_at,
            first_spawn_at, messages, button_text, image, localImagePath, url, imageName, alreadySpawned)

struct NotifResponseData {
    int code = 0;          // ignored
    bool success = false;  // ignored
    OptionalLines messages;
    std::optional<std::vector<NotifData>> data;
};
ENGINE_JSON(NotifResponseData, code, success, messages, data)
ENGINE_NRBF(NotifResponseData, "General.Tools.Announcement.NotifResponseData", announcementLibrary, code, success,
            messages, data)

struct NotifImageData {
    std::string NotifID;                    // the announcement's id
    std::shared_ptr<engine::Sprite> Image;  // nullptr when there is no picture
};

// The text of an optional field, "" when absent.
inline const std::string& textOf(const OptionalText& text) {
    static const std::string none;
    return text ? *text : none;
}

}  // namespace faunix
