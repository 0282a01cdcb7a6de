/*
 * Answers two GET routes from a storage folder, one for the announcement list and one for its
 * pictures, and can act out failures chosen by `currentMode`. A list request is counted and its
 * query recorded before anything is checked, so rejected requests show up as well. In the
 * NeverAnswer mode a handler sleeps until `stop` wakes it; `restart` has to follow before that
 * mode blocks again. The mutex guards the recorded query and the stopping flag, which handlers
 * share with the threads that call the other methods.
 */
#include "notifications/NotificationService.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "MakerServices.h"

namespace faunix {

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, the same as an empty file, so the callers
// check that it exists first.
std::string readWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Accepts 1 to 20 characters from 0 to 9: "1700000000" passes, while "", "-5" and "1.5" do not.
bool digits(const std::string& text) {
    if (text.empty() || text.size() > 20) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// Continues behind the inserted text, so a replacement that contains the mark is not replaced
// again: with mark X and replacement YX, "X1 X2" becomes "YX1 YX2". The mark must not be empty,
// since that would match at every position.
void replaceAll(std::string& text, const std::string& mark, const std::string& by) {
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + by.size()))
        text.replace(at, mark.size(), by);
}

// Repeats the HTTP status as `code` in the body, in the same shape as a successful answer but
// without data.
void sendError(httplib::Response& res, int status, const std::string& message) {
    res.status = status;
    res.set_content(nlohmann::json{{"code", status}, {"success", false}, {"messages", {message}}}.dump(),
                    "application/json");
}

}  // namespace

std::string NotificationService::lastQuery() const {
    std::lock_guard lock(mutex);
    return query;
}

void NotificationService::stop() {
    {
        std::lock_guard lock(mutex);
        // Set under the lock, so a handler cannot test the flag, miss the change and then go to
        // sleep after the notification.
        stopping = true;
    }
    release.notify_all();
}

void NotificationService::restart() {
    std::lock_guard lock(mutex);
    stopping = false;
}

// The handlers keep `this`, so the service must outlive the server's use of them. `address` is
// copied and called for each list answer, so it may give a value that is not known yet at this
// point.
void NotificationService::install(httplib::Server& server, fs::path storage,
                                  const std::function<std::string()>& address) {
    folder = std::move(storage);
    server.Get(listPath, [this, address](const httplib::Request& req, httplib::Response& res) {
        ++listCount;
        {
            std::lock_guard lock(mutex);
            query.clear();
            // httplib keeps the parameters decoded and sorted by name, so a request with
            // device=ios&app=x is recorded as app=x&device=ios.
            for (const auto& [key, value] : req.params) query += (query.empty() ? "" : "&") + key + "=" + value;
        }
        // Read once, so a change of mode during the request cannot mix two behaviours.
        const Mode mode = currentMode;
        if (mode == Mode::NeverAnswer) {
            std::unique_lock lock(mutex);
            // Waits with its own lock, released while asleep. If the service is already stopped,
            // the condition holds at once and the 503 follows without a pause.
            release.wait(lock, [this] { return stopping; });
            res.status = 503;
            return;
        }
        // A missing parameter reads as an empty string and fails here too. These checks come
        // before the failure modes below, so a malformed request gets 400 in those modes as well.
        if (!digits(req.get_param_value("currentTime")))
            return sendError(res, 400, "currentTime must be whole seconds");
        if (req.get_param_value("app") != appName) return sendError(res, 400, "unknown app");
        const std::string device = req.get_param_value("device");
        if (device != "android" && device != "ios") return sendError(res, 400, "device must be android or ios");
        if (mode == Mode::HttpError) {
            res.status = 500;
            res.set_content("<html><body>Internal Server Error</body></html>", "text/html");
            return;
        }
        if (mode == Mode::Garbage) {
            res.set_content("<html><body>Service unavailable</body></html>", "text/html");
            return;
        }
        if (mode == Mode::NoData) {
            res.set_content(R"({"code":200,"success":true,"messages":["OK"]})", "application/json");
            return;
        }
        if (mode == Mode::EmptyData) {
            res.set_content(R"({"code":200,"success":true,"messages":["OK"],"data":[]})", "application/json");
            return;
        }
        // The remaining modes, including those that concern pictures, get the normal list.
        std::error_code ec;
        if (!fs::is_regular_file(folder / listFile, ec)) return sendError(res, 404, "no announcements published");
        std::string body = readWhole(folder / listFile);
        replaceAll(body, addressMark, address());
        res.set_content(body, "application/json");
    });

    server.Get(R"(/notif-pictures/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
        ++pictureCount;
        const std::string file = req.matches[1];
        const Mode mode = currentMode;
        if (mode == Mode::HtmlPicture) {
            res.set_content("<html><body>Moved</body></html>", "text/html");
            return;
        }
        std::error_code ec;
        // The name is tested before it is joined to the folder, so one that is not plain gets 404
        // without a look at the disk.
        if (mode == Mode::MissingPicture || !MakerServices::isPlainFileName(file) ||
            !fs::is_regular_file(folder / file, ec)) {
            res.status = 404;
            res.set_content("<html><body>Not found</body></html>", "text/html");
            return;
        }
        res.set_content(readWhole(folder / file), file.ends_with(".png") ? "image/png" : "application/octet-stream");
    });
}

}  // namespace faunix
