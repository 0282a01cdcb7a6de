#include "MakerServices.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <random>
#include <system_error>

#include "platform/io/Crypto.h"

namespace faunix {

namespace fs = std::filesystem;

// Defined here so that the header needs no httplib. listenEnded lets start() tell a listen loop
// that has already returned from one that has not begun, since is_running() is false in both
// cases.
struct MakerServices::Server {
    httplib::Server http;
    std::atomic<bool> listenEnded{false};
};

namespace {

constexpr const char* tokenPathPrefix = "ZentrikApps/Faunix/V1/Android/";

// Sixteen digits and the terminating null fill the 17 bytes exactly. Zero padding keeps the length
// fixed: 255 becomes "00000000000000ff".
std::string hex(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// The line breaks keep the fields apart, so file "a1" with expiry "2" does not give the same input
// as "a" with "12". std::hash need only be stable within one run, which suffices because the same
// process signs and checks.
std::string signatureOf(const std::string& secret, const std::string& file, const std::string& expires) {
    return hex(std::hash<std::string>{}(secret + "\n" + file + "\n" + expires));
}

// Writes ISO 8601 text in UTC with the milliseconds fixed at 000. gmtime_r fills a local struct,
// so handlers running at the same time do not share a buffer.
std::string httpDate(fs::file_time_type when) {
    const auto system = std::chrono::file_clock::to_sys(when);
    const std::time_t t = std::chrono::system_clock::to_time_t(system);
    std::tm parts{};
    gmtime_r(&t, &parts);
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S.000Z", &parts);
    return text;
}

// The common answer body. "data" starts as an empty list, which the refusals send as it is and the
// success path appends to.
nlohmann::json answer(int code, bool success, std::string message) {
    return {{"code", code}, {"success", success}, {"message", std::move(message)}, {"data", nlohmann::json::array()}};
}

void sendJson(httplib::Response& res, int status, const nlohmann::json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

// Sends the first `sent` bytes of a file of `size` bytes that the answer announces, piece by
// piece as the connection takes them, so a large file is never held whole. With sent < size the
// connection closes after them (an answer cut off).
void sendFile(httplib::Response& res, const fs::path& file, std::uint64_t size, std::uint64_t sent) {
    auto in = std::make_shared<std::ifstream>(file, std::ios::binary);
    res.set_content_provider(
        static_cast<std::size_t>(size), "application/octet-stream",
        [in, sent](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            if (offset >= sent || !*in) return false;
            std::array<char, 64 * 1024> piece;
            const std::size_t want = std::min({length, piece.size(), static_cast<std::size_t>(sent - offset)});
            in->seekg(static_cast<std::streamoff>(offset));
            in->read(piece.data(), static_cast<std::streamsize>(want));
            const auto got = static_cast<std::size_t>(in->gcount());
            return got > 0 && sink.write(piece.data(), got);
        });
}

}  // namespace

MakerServices::MakerServices() : MakerServices(Options{}) {}

MakerServices::MakerServices(Options options) : settings(std::move(options)) {
    std::random_device seed;
    // Each seed() call gives 32 bits; the first fills the upper half and the second the lower. The
    // secret belongs to the object, so it stays the same over stop() and start(), while another
    // instance signs differently.
    signingSecret = hex((static_cast<std::uint64_t>(seed()) << 32) ^ seed());
}

MakerServices::~MakerServices() { stop(); }

bool MakerServices::isPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.size() > 200) return false;
    for (const char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_' || c == '.';
        if (!plain) return false;
    }
    return true;
}

bool MakerServices::running() const { return server && server->http.is_running(); }

// A status of 0 brings back the normal answer, whatever the body. Both values change under one
// lock so that a request cannot see a new status with an old body.
void MakerServices::setReadOutAnswer(int status, std::string body) {
    std::lock_guard<std::mutex> hold(mutex);
    readOutStatus = status;
    readOutBody = std::move(body);
}

std::string MakerServices::lastSignedUrlBody() const {
    std::lock_guard lock(mutex);
    return lastBody;
}

std::string MakerServices::start(const fs::path& storageFolder, int port) {
    if (server) return "";
    storage = fs::absolute(storageFolder);
    {
        std::lock_guard lock(mutex);
        stopping = false;
    }
    server = std::make_unique<Server>();
    httplib::Server& http = server->http;
    // One request per connection: a client that keeps its connection open must not hold up stop().
    http.set_keep_alive_max_count(1);

    // A request that is never answered: held until stop(), then a 503 the client no longer waits for.
    auto holdUntilStopped = [this](httplib::Response& res) {
        std::unique_lock lock(mutex);
        release.wait(lock, [this] { return stopping; });
        res.status = 503;
    };

    http.Post(signedUrlPath, [this, holdUntilStopped](const httplib::Request& req, httplib::Response& res) {
        ++signedUrlCount;
        {
            std::lock_guard lock(mutex);
            lastBody = req.body;
        }
        const Mode mode = currentMode;
        if (mode == Mode::NeverAnswer) return holdUntilStopped(res);
        if (mode == Mode::HttpError) return sendJson(res, 500, answer(500, false, "Internal error"));
        if (mode == Mode::Garbage) {
            res.set_content("<html><body>Service unavailable</body></html>", "text/html");
            return;
        }
        if (req.get_param_value("key") != settings.apiKey) return sendJson(res, 403, answer(403, false, "Invalid key"));
        const std::string file = req.get_param_value("filepath");
        if (req.get_param_value("app") != "Faunix" || req.get_param_value("version") != "V1" ||
            req.get_param_value("device").empty() || !isPlainFileName(file))
            return sendJson(res, 400, answer(400, false, "Bad request"));
        if (mode == Mode::CodeNot200) return sendJson(res, 200, answer(401, false, "Not allowed"));
        if (mode == Mode::EmptyData) return sendJson(res, 200, answer(200, true, "OK"));

        const fs::path path = storage / file;
        std::error_code ec;
        if (!fs::is_regular_file(path, ec)) return sendJson(res, 200, answer(404, false, "File not found"));
        const auto size = fs::file_size(path, ec);
        const auto modified = fs::last_write_time(path, ec);
        const std::string expires = std::to_string(std::time(nullptr) + 3600);
        nlohmann::json body = answer(200, true, "OK");
        body["data"].push_back({{"url",
                                 cdnBase() + "/" + file + "?Expires=" + expires +
                                     "&Signature=" + signatureOf(signingSecret, file, expires)},
                                {"metadata",
                                 {{"Key", file},
                                  {"LastModified", httpDate(modified)},
                                  {"ETag", "\"" + engine::crypto::md5HexOfFile(path).value_or("") + "\""},
                                  {"Size", static_cast<std::int64_t>(size)},
                                  {"StorageClass", "STANDARD"},
                                  {"Owner", {{"DisplayName", "faunix-content"}, {"ID", "0"}}}}}});
        sendJson(res, 200, body);
    });

    http.Post(fileUrlPath, [this](const httplib::Request& req, httplib::Response& res) {
        const std::string path = req.get_param_value("filepath");
        if (!path.starts_with(tokenPathPrefix) ||
            !isPlainFileName(path.substr(std::string_view(tokenPathPrefix).size())))
            return sendJson(res, 400, answer(400, false, "Bad request"));
        const std::string file = path.substr(std::string_view(tokenPathPrefix).size());
        sendJson(res, 200, {{"code", 200}, {"data", {{"url", storageBase() + "/" + file}}}});
    });

    auto serveFile = [this](const std::string& file, httplib::Response& res) {
        std::error_code ec;
        if (!isPlainFileName(file) || !fs::is_regular_file(storage / file, ec)) {
            res.status = 404;
            res.set_content("Not found", "text/plain");
            return;
        }
        const std::uint64_t size = fs::file_size(storage / file, ec);
        sendFile(res, storage / file, size, size);
        ++storageCount;
    };

    http.Get(R"(/storage/([^/]+))",
             [serveFile](const httplib::Request& req, httplib::Response& res) { serveFile(req.matches[1], res); });

    http.Get(R"(/cdn/([^/]+))", [this, serveFile](const httplib::Request& req, httplib::Response& res) {
        const std::string file = req.matches[1];
        const std::string expires = req.get_param_value("Expires");
        if (expires.empty() || req.get_param_value("Signature") != signatureOf(signingSecret, file, expires)) {
            res.status = 403;
            res.set_content("Signature required", "text/plain");
            return;
        }
        serveFile(file, res);
    });

    // The asset folder and the dataset files, with their misbehaviours.
    auto serveContent = [this, holdUntilStopped](const std::string& folder, const std::string& file,
                                                 httplib::Response& res) {
        const ContentMode mode = contentMode;
        if (mode == ContentMode::NeverAnswer) return holdUntilStopped(res);
        if (mode == ContentMode::HtmlPage) {
            res.set_content("<html><body>The content service is down for maintenance</body></html>", "text/html");
            return;
        }
        std::error_code ec;
        const fs::path path = storage / folder / file;
        if (mode == ContentMode::NotFound || !isPlainFileName(file) || !fs::is_regular_file(path, ec)) {
            res.status = 404;
            res.set_content("Not found", "text/plain");
            return;
        }
        const std::uint64_t size = fs::file_size(path, ec);
        // CutOff: the whole length is promised, half is sent, then the connection closes.
        sendFile(res, path, size, mode == ContentMode::CutOff ? size / 2 : size);
        if (mode == ContentMode::CutOff) return;
        ++contentCount;
    };
    http.Get(std::string(assetFolderPath) + R"(/(?:ios/|android/)?([^/]+))",
             [serveContent](const httplib::Request& req, httplib::Response& res) {
                 serveContent("assetbundles", req.matches[1], res);
             });
    http.Get(std::string(datasetFolderPath) + R"(/([^/]+))",
             [serveContent](const httplib::Request& req, httplib::Response& res) {
                 serveContent("datasets", req.matches[1], res);
             });

    http.Get(readOutPath, [this](const httplib::Request&, httplib::Response& res) {
        {
            std::lock_guard<std::mutex> hold(mutex);
            if (readOutStatus != 0) {
                res.status = readOutStatus;
                res.set_content(readOutBody, "application/json");
                return;
            }
        }
        std::error_code ec;
        if (!fs::is_regular_file(storage / readOutFile, ec)) return res.set_content("File not exist", "text/plain");
        sendJson(res, 200, {{"link", storageBase() + "/" + readOutFile}});
    });

    http.Get(storeLinkPath, [this](const httplib::Request&, httplib::Response& res) {
        res.set_content(settings.storeLink, "text/plain");
    });

    notificationService.restart();
    notificationService.install(http, storage, [this] { return baseAddress; });

    int bound = 0;
    if (port == 0) {
        bound = http.bind_to_any_port("127.0.0.1");
    } else if (http.bind_to_port("127.0.0.1", port)) {
        bound = port;
    }
    if (bound <= 0) {
        server.reset();
        return "";
    }
    baseAddress = "http://127.0.0.1:" + std::to_string(bound);
    thread = std::thread([this] {
        server->http.listen_after_bind();
        server->listenEnded = true;
    });
    // The server counts as running once it accepts; wait for that so stop() cannot race it.
    while (!server->http.is_running() && !server->listenEnded) std::this_thread::yield();
    if (!server->http.is_running()) {
        thread.join();
        server.reset();
        baseAddress.clear();
        return "";
    }
    return baseAddress;
}

// The order matters: held requests must be woken before the join, because the listen loop returns
// only when its workers have finished. The flag changes under the mutex so that a handler about to
// wait cannot miss the notification.
void MakerServices::stop() {
    if (!server) return;
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    release.notify_all();
    notificationService.stop();
    server->http.stop();
    if (thread.joinable()) thread.join();
    server.reset();
}

}  // namespace faunix
