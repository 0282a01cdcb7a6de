/*
 * Holds a fixed list of announcements and turns it into files on disk: the list as one JSON
 * answer, and pictures painted pixel by pixel. `writeAnnouncementContent` drives the rest, writing
 * the list first and then the pictures. The two halves meet only through names: the `picture` of a
 * list entry has to equal the name given to drawPicture plus ".png", or the address in the JSON
 * leads to no file.
 */
#include "notifications/AnnouncementContent.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <system_error>

#include "notifications/NotificationService.h"
#include "platform/core/Texture.h"
#include "platform/io/Files.h"

namespace faunix::announcements {

namespace fs = std::filesystem;

namespace {

constexpr int pictureWidth = 320;
constexpr int pictureHeight = 180;

// A sky, a ground and a sun, in the given colours; `stripes` adds zebra stripes to the ground.
engine::Texture drawPicture(const std::string& name, engine::Color sky, engine::Color ground, engine::Color sun,
                            bool stripes) {
    // This name later becomes the file name, without its ending.
    engine::Texture picture(pictureWidth, pictureHeight, name);
    // The centre is (240, 129.6) and the radius 25.2, so the lowest point of the sun, at about
    // 104, stays clear of the ground, which ends at row 59.
    const float sunX = pictureWidth * 0.75f, sunY = pictureHeight * 0.72f, sunR = pictureHeight * 0.14f;
    for (int y = 0; y < pictureHeight; ++y) {
        for (int x = 0; x < pictureWidth; ++x) {
            engine::Color c = y < pictureHeight / 3 ? ground : sky;
            // Bands of 12 columns: x from 0 to 11 is dark, 12 to 23 keeps the ground colour, and
            // so on.
            if (stripes && y < pictureHeight / 3 && (x / 12) % 2 == 0) c = engine::Color{0.1f, 0.1f, 0.1f, 1};
            if (std::hypot(static_cast<float>(x) - sunX, static_cast<float>(y) - sunY) < sunR) c = sun;
            picture.setPixelColor(x, y, c);
        }
    }
    return picture;
}

// A file that cannot be read counts as different and is written. The comparison covers the lengths
// too, so a file that merely begins with the same bytes is replaced. `error` is left untouched
// when nothing needs writing.
bool writeIfChanged(const fs::path& file, std::span<const std::uint8_t> bytes, std::string* error) {
    if (auto existing = engine::files::readAll(file);
        existing && std::equal(existing->begin(), existing->end(), bytes.begin(), bytes.end()))
        return true;
    return engine::files::writeAtomic(file, bytes, error);
}

}  // namespace

const std::vector<PublishedAnnouncement>& publishedAnnouncements() {
    // Built on the first call and shared afterwards, so the returned reference stays valid. The
    // values follow the member order of the struct; as most members are strings, two swapped ones
    // would still compile.
    static const std::vector<PublishedAnnouncement> list{
        {"New animals are coming!",
         "2026-01-01 00:00:00",
         "2026-12-31 23:59:59",
         {"Six new cards join the deck this spring.", "", "Look out for the narwhal and the urial."},
         "Next",
         "news_animals.png",
         "https://faunix.example/new-animals"},
        {"Feed the animals",
         "2026-01-01 00:00:00",
         "2026-12-31 23:59:59",
         {"Put a food card beside an animal card.", "Watch the animal walk over and eat."},
         "Next",
         "news_feeding.png",
         ""},
        {"Quiz week",
         "2026-01-01 00:00:00",
         "2026-06-30 23:59:59",
         {"Answer ten questions with your cards.", "Can you win three stars?"},
         "OK",
         "news_quiz.png",
         "https://faunix.example/quiz"},
    };
    return list;
}

std::string notificationListJson(const std::vector<PublishedAnnouncement>& list) {
    // Starts as an array explicitly, so that an empty list gives [] and not null.
    nlohmann::json data = nlohmann::json::array();
    for (const PublishedAnnouncement& a : list) {
        // Each inner item is a pair that begins with a string, which makes nlohmann build an
        // object rather than an array.
        data.push_back(
            {{"title", a.title},
             {"started_at", a.startedAt},
             {"expired_at", a.expiredAt},
             {"messages", a.messages},
             {"button_text", a.buttonText},
             {"image",
              std::string(NotificationService::addressMark) + NotificationService::picturePath + a.picture + "?v=1"},
             {"url", a.url}});
    }
    return nlohmann::json{{"code", 200}, {"success", true}, {"messages", {"OK"}}, {"data", data}}.dump();
}

bool writeAnnouncementContent(const fs::path& storageFolder, std::string* error) {
    std::error_code ec;
    // The error code is not looked at; success is judged by the writes below.
    fs::create_directories(storageFolder, ec);
    const std::string json = notificationListJson(publishedAnnouncements());
    // The span only points at the text, so `json` has to live until the call returns.
    if (!writeIfChanged(storageFolder / NotificationService::listFile,
                        std::span(reinterpret_cast<const std::uint8_t*>(json.data()), json.size()), error))
        return false;
    const engine::Color sky{0.55f, 0.8f, 0.95f, 1}, sun{1, 0.85f, 0.2f, 1};
    const std::vector<engine::Texture> pictures{
        drawPicture("news_animals", sky, {0.35f, 0.7f, 0.3f, 1}, sun, false),
        drawPicture("news_feeding", {0.95f, 0.8f, 0.6f, 1}, {0.6f, 0.45f, 0.25f, 1}, {0.9f, 0.3f, 0.2f, 1}, false),
        drawPicture("news_quiz", sky, {0.9f, 0.9f, 0.9f, 1}, sun, true),
    };
    // Stops at the first failure; files written before it stay in place.
    for (const engine::Texture& picture : pictures)
        if (!writeIfChanged(storageFolder / (picture.name() + ".png"), picture.encodePng(), error)) return false;
    return true;
}

}  // namespace faunix::announcements
