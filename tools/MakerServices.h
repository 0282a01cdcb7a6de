#pragma once
// MakerServices: the maker's web services, played on loopback for tests and local runs.
//
//   POST /os/api/v2/get-file-signed-url   form "app", "version", "device", "key", "filepath"
//        -> {"code": 200, "success": true, "message": "OK", "data": [{"url": CDN + "/" + file + "?Expires=..&Signature=..",
//            "metadata": {"Key", "LastModified", "ETag", "Size", "StorageClass", "Owner": {"DisplayName", "ID"}}}]}
//        A wrong or missing "key" is HTTP 403; missing or bad fields HTTP 400 (both with a JSON body
//        whose "code" says the same); a file the storage does not hold is HTTP 200 with "code" 404 and
//        an empty "data" list.
//   POST /os/api/v1/get-file-url          form "filepath" = "ZentrikApps/Faunix/V1/Android/" + file
//        -> {"code": 200, "data": {"url": storage address of the file}}
//   GET  /cdn/FILE?Expires=..&Signature=..   the signed address; refuses a missing or wrong signature
//   GET  /storage/FILE                     the content storage: the file FILE of the storage folder
//   GET  /os/util/get-store-link           the store page address, as plain text
//   GET  /os/api/v1/read-out               the read-out recording: {"link": storage address of
//                                          "readout.wav"} while the storage holds it, else the text
//                                          "File not exist"; setReadOutAnswer() replaces the answer
//   GET  /os/util/get-notification-list    the announcements (notifications/NotificationService.h)
//   GET  /assetbundles/ios/NAME, /assetbundles/android/NAME, /assetbundles/NAME
//                                          the content service's asset folder: the file NAME of the
//                                          storage's "assetbundles" folder (one folder for every
//                                          platform)
//   GET  /datasets/NAME                    tracking dataset files: the storage's "datasets/NAME"
//
// FILE is one plain name (letters, digits, "-", "_", "."; no folders, never "." or ".."), so nothing
// outside the storage folder is ever read. The key is compared, never logged or echoed.
//
// Misbehaviour for tests: setMode() makes the signed-URL service answer garbage, an empty list, a
// code other than 200, an HTTP error, or never (until stop()); setContentMode() makes the asset
// folder and the dataset files answer 404, an HTML page with 200, a body cut off half way (the
// connection closes before the promised length), or never (until stop()).

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "notifications/NotificationService.h"

namespace faunix {

class MakerServices {
public:
    // The API key the signed-URL service accepts unless told otherwise.
    static constexpr const char* defaultApiKey = "_Pw4nTc8HbLm2QxR6vYz9KsD3jWe7GuA";
    static constexpr const char* signedUrlPath = "/os/api/v2/get-file-signed-url";
    static constexpr const char* fileUrlPath = "/os/api/v1/get-file-url";
    static constexpr const char* storeLinkPath = "/os/util/get-store-link";
    static constexpr const char* readOutPath = "/os/api/v1/read-out";
    static constexpr const char* readOutFile = "readout.wav";

    static constexpr const char* assetFolderPath = "/assetbundles";
    static constexpr const char* datasetFolderPath = "/datasets";

    enum class Mode { Normal, Garbage, EmptyData, CodeNot200, HttpError, NeverAnswer };
    enum class ContentMode { Normal, NotFound, HtmlPage, CutOff, NeverAnswer };

    struct Options {
        std::string apiKey = defaultApiKey;
        std::string storeLink = "https://play.google.com/store/apps/details?id=com.faunix.app";
    };

    MakerServices();
    explicit MakerServices(Options options);
    ~MakerServices();  // stops
    MakerServices(const MakerServices&) = delete;
    MakerServices& operator=(const MakerServices&) = delete;

    // Serves `storageFolder` on 127.0.0.1 at `port` (0: any free port). Returns the address
    // ("http://127.0.0.1:PORT"), or "" when the port cannot be bound or it already runs.
    std::string start(const std::filesystem::path& storageFolder, int port = 0);
    // Stops serving; releases a request held by NeverAnswer first. Safe to call twice.
    void stop();
    bool running() const;

    const std::string& address() const { return baseAddress; }
    // The bases the app's settings need: signed addresses begin with cdnBase(), the storage
    // serves the same files under storageBase().
    std::string cdnBase() const { return baseAddress + "/cdn"; }
    std::string storageBase() const { return baseAddress + "/storage"; }
    std::string storeLinkAddress() const { return baseAddress + storeLinkPath; }
    std::string readOutAddress() const { return baseAddress + readOutPath; }
    // The asset folder (MainPath adds "ios/" or "android/") and the dataset folder, ending in "/".
    std::string assetFolderAddress() const { return baseAddress + assetFolderPath + "/"; }
    std::string datasetFolderAddress() const { return baseAddress + datasetFolderPath + "/"; }

    // The read-out service answers `status` with `body` from now on (for tests of bad answers).
    void setReadOutAnswer(int status, std::string body);

    void setMode(Mode mode) { currentMode = mode; }
    void setContentMode(ContentMode mode) { contentMode = mode; }
    // Asset and dataset files served whole.
    int contentDownloads() const { return contentCount; }
    // Requests the signed-URL service has received (answered or not).
    int signedUrlRequests() const { return signedUrlCount; }
    // The raw form body of the last signed-URL request.
    std::string lastSignedUrlBody() const;
    // Downloads the storage has served (whole files).
    int storageDownloads() const { return storageCount; }

    // The notification service: its modes and counters.
    NotificationService& notifications() { return notificationService; }

    // True for a plain file name the services accept (see above).
    static bool isPlainFileName(const std::string& name);

private:
    struct Server;

    Options settings;
    std::unique_ptr<Server> server;
    std::thread thread;
    std::string baseAddress;
    std::filesystem::path storage;
    std::string signingSecret;
    std::atomic<Mode> currentMode{Mode::Normal};
    std::atomic<int> signedUrlCount{0};
    std::atomic<int> storageCount{0};
    std::atomic<ContentMode> contentMode{ContentMode::Normal};
    std::atomic<int> contentCount{0};
    mutable std::mutex mutex;
    std::condition_variable release;
    bool stopping = false;
    std::string lastBody;
    int readOutStatus = 0;  // 0: the normal answer
    std::string readOutBody;
    NotificationService notificationService;
};

}  // namespace faunix
