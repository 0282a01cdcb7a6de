#pragma once
// NotificationService: the maker's notification service, part of the loopback MakerServices.
//
//   GET /os/util/get-notification-list?currentTime=SECONDS&app=APP&device=android|ios
//        -> the file notifications.json of the storage folder, with every "{{services}}" replaced
//           by the services' own address. currentTime must be decimal digits, app the accepted
//           application value, device "android" or "ios": otherwise HTTP 400 with a JSON body.
//   GET /notif-pictures/FILE   a picture of the storage folder (FILE a plain name)
//
// Modes for tests: Garbage (an HTML page), NoData (an answer without "data"), EmptyData (an empty
// "data" list), HttpError (HTTP 500 with an error page), NeverAnswer (holds the request until
// stop()), MissingPicture (pictures answer 404), HtmlPicture (pictures answer an HTML page with 200).

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>

namespace httplib {
class Server;
}

namespace faunix {

class NotificationService {
public:
    static constexpr const char* listPath = "/os/util/get-notification-list";
    static constexpr const char* picturePath = "/notif-pictures/";
    static constexpr const char* listFile = "notifications.json";
    static constexpr const char* addressMark = "{{services}}";

    enum class Mode { Normal, Garbage, NoData, EmptyData, HttpError, NeverAnswer, MissingPicture, HtmlPicture };

    // The application value the service accepts.
    std::string appName = "skyrix";

    // Adds the routes to `server`, serving files of `storage`; `address` gives the services' address.
    void install(httplib::Server& server, std::filesystem::path storage, const std::function<std::string()>& address);
    // Releases a request held by NeverAnswer (and every later one).
    void stop();
    void restart();

    void setMode(Mode mode) { currentMode = mode; }
    int listRequests() const { return listCount; }
    int pictureRequests() const { return pictureCount; }
    std::string lastQuery() const;

private:
    std::filesystem::path folder;
    std::atomic<Mode> currentMode{Mode::Normal};
    std::atomic<int> listCount{0};
    std::atomic<int> pictureCount{0};
    mutable std::mutex mutex;
    std::condition_variable release;
    bool stopping = false;
    std::string query;
};

}  // namespace faunix
