#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
struct WebEngine;  // the libcurl side, in Web.cpp
}

enum class WebError { None, Connection, Protocol, DataProcessing };  // Protocol = HTTP status >= 400

// What one request may do. A body past maxBytes cancels the transfer as a DataProcessing error
// ("The answer is larger than N bytes"), as soon as the announced length or the bytes received go
// beyond it; an error page kept in memory by a download to a file counts against it too.
struct RequestOptions {
    std::uint64_t maxBytes = 0;  // 0: the Web's default for the kind of request (setDefaultLimits)
    bool remoteOnly = false;     // http and https only: for addresses that came from a service's answer
};

// One request and, once done, its result. Web and the caller share it; Web fills it in during poll().
class WebRequest {
public:
    WebRequest(std::string url, std::string method);

    const std::string& url() const { return address; }
    const std::string& method() const { return verb; }

    bool isDone() const { return done; }
    WebError result() const { return outcome; }
    bool succeeded() const { return done && outcome == WebError::None; }
    // Readable text: "Cannot connect to destination host", "HTTP/1.1 404 Not Found", "Request timeout".
    const std::string& error() const { return errorText; }
    long responseCode() const { return status; }  // 0 for file:// and for connection failures

    // The body (for downloads to a file only the body of an error response ends up here).
    const std::vector<std::uint8_t>& data() const { return body; }
    std::string text() const { return std::string(body.begin(), body.end()); }
    // Moves the body out (data() is empty afterwards), for a large body kept on by the caller.
    std::vector<std::uint8_t> takeData() { return std::exchange(body, {}); }

    float downloadProgress() const;  // 0..1; 1 once done, 0 until then when the size is unknown
    std::uint64_t downloadedBytes() const { return received; }
    const std::filesystem::path& filePath() const { return file; }  // for downloads to a file

    // Ends the request now as a Connection error "Request aborted" (no-op once done).
    void abort();

private:
    friend struct detail::WebEngine;

    std::string address;
    std::string verb;
    bool done = false;
    WebError outcome = WebError::None;
    std::string errorText;
    long status = 0;
    std::vector<std::uint8_t> body;
    std::uint64_t received = 0;
    std::uint64_t expected = 0;  // 0 when the size is unknown
    std::filesystem::path file;
    std::weak_ptr<detail::WebEngine> owner;
};

// Non-blocking web requests on libcurl's multi interface, advanced by poll() once per frame.
// Addresses: http, https, file, and "jar:file://<anything>!/assets/REL" for the package's assets.
class Web {
public:
    Web();
    ~Web();  // aborts whatever is still in flight
    Web(const Web&) = delete;
    Web& operator=(const Web&) = delete;

    // The body to memory. A final answer of 3xx (a redirect that was not followed) is a Protocol error.
    std::shared_ptr<WebRequest> get(std::string url, RequestOptions options = {});
    // URL-encoded form POST; fields are escaped and sent in the given order. A form may carry a
    // secret (an API key), so it follows no redirect at all: a 3xx answer is a Protocol error.
    std::shared_ptr<WebRequest> postForm(std::string url, std::vector<std::pair<std::string, std::string>> fields,
                                         RequestOptions options = {});
    // The body goes to a temporary file beside the target and is moved into place only on success
    // (2xx for http, any successful file:// read); on failure nothing is left at the target or beside it.
    std::shared_ptr<WebRequest> downloadToFile(std::string url, std::filesystem::path target,
                                               RequestOptions options = {});

    // The size limits of requests that name none: bodies to memory, bodies to a file.
    static constexpr std::uint64_t defaultMemoryLimit = 32ull << 20;
    static constexpr std::uint64_t defaultFileLimit = 1ull << 30;
    void setDefaultLimits(std::uint64_t memoryBytes, std::uint64_t fileBytes);

    void setTimeout(double seconds);  // default 30, measured on the clock passed to poll()
    // With w > 0, each poll() keeps waiting on the network (at most w wall-clock seconds) until no
    // transfer is in flight, so a stepped clock sees loopback answers on a repeatable frame. 0: never wait.
    void setSettleWait(double wallSeconds);
    // Folder that "jar:file://<anything>!/assets/REL" addresses map onto (REL percent-decoded).
    void setPackageAssetsFolder(const std::filesystem::path& folder);

    // Once per frame with the engine's time in seconds: starts new requests, advances transfers,
    // completes the finished ones and times out those running for longer than the time-out.
    void poll(double now);
    std::size_t inFlight() const;

private:
    std::shared_ptr<detail::WebEngine> engine;
};

}  // namespace engine
