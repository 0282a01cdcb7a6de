/*
 * Runs web requests on one libcurl multi handle, advanced only when the caller polls. A new
 * request waits in a pending list; the next poll configures an easy handle for it and moves it to
 * the active list, where libcurl's callbacks fill the result object shared with the caller. Each
 * transfer ends in one of two ways, finish or fail, and both mark the request done; the lists drop
 * done entries afterwards. There is no locking here, so polling, aborting and reading results
 * belong on one thread.
 */
#include "platform/io/Web.h"

#include "platform/io/Files.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace detail {
namespace {

namespace fs = std::filesystem;

// The size test comes first because std::equal would otherwise read past the end of a shorter
// text. The casts matter too: std::tolower is undefined for negative char values.
bool startsWithNoCase(const std::string& text, std::string_view prefix) {
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

// Frequent failures get fixed wording that callers can show; the rest use the text libcurl left in
// the error buffer, or its generic message when that buffer is empty.
std::string describe(CURLcode code, const char* details) {
    switch (code) {
        case CURLE_COULDNT_CONNECT: return "Cannot connect to destination host";
        case CURLE_COULDNT_RESOLVE_HOST: return "Cannot resolve destination host";
        case CURLE_COULDNT_RESOLVE_PROXY: return "Cannot resolve proxy";
        case CURLE_OPERATION_TIMEDOUT: return "Request timeout";
        case CURLE_FILE_COULDNT_READ_FILE: return "Cannot read file";
        case CURLE_UNSUPPORTED_PROTOCOL: return "Unsupported protocol";
        case CURLE_TOO_MANY_REDIRECTS: return "Too many redirects";
        case CURLE_ABORTED_BY_CALLBACK: return "Request aborted";
        default: return details && *details ? std::string(details) : std::string(curl_easy_strerror(code));
    }
}

// Loopback is never sent through a proxy from the environment.
std::string noProxyList() {
    std::string list = "localhost,127.0.0.1,::1";
    const char* fromEnvironment = std::getenv("no_proxy");
    if (!fromEnvironment) fromEnvironment = std::getenv("NO_PROXY");
    if (fromEnvironment && *fromEnvironment) list = std::string(fromEnvironment) + "," + list;
    return list;
}

// write() may accept fewer bytes than asked or be interrupted by a signal, so this loops until all
// is written. On false, errno still holds the reason, which onBody saves.
bool writeFully(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

// The libcurl side of one request. libcurl keeps raw pointers to this object and to its
// errorBuffer, so it must stay at one address and outlive its easy handle; the lists therefore
// hold it by unique_ptr and release() runs before it is destroyed.
struct Transfer {
    std::shared_ptr<WebRequest> request;
    std::vector<std::pair<std::string, std::string>> fields;
    RequestOptions options;
    bool post = false;
    bool toFile = false;
    // Set just before a callback cancels the transfer, because the code libcurl then reports does
    // not tell that the size was the reason.
    bool tooLarge = false;
    // Stays Undecided until the first body bytes arrive, when the response code is known.
    enum class Sink { Undecided, File, Memory } sink = Sink::Undecided;
    // Empty when there is no temporary file to remove; fail() unlinks whatever is named here.
    fs::path temp;
    int fd = -1;
    bool writeFailed = false;
    int writeErrno = 0;
    // Each "HTTP/" line overwrites the previous one, so after redirects this is the status line of
    // the last answer.
    std::string statusLine;
    CURL* easy = nullptr;
    double startedAt = 0;
    // Copied from the engine when the transfer starts; a later setTimeout() does not touch running
    // transfers.
    double timeout = 30;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

// Has to be owned by a shared_ptr: add() gives each request a weak reference obtained from
// weak_from_this(), and WebRequest::abort() finds its way back through it.
struct WebEngine : std::enable_shared_from_this<WebEngine> {
    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> pending;
    std::vector<std::unique_ptr<Transfer>> active;
    double timeout = 30;
    double settleWait = 0;
    std::uint64_t memoryLimit = Web::defaultMemoryLimit;
    std::uint64_t fileLimit = Web::defaultFileLimit;
    fs::path assetsFolder;
    std::string noProxy = noProxyList();

    WebEngine() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi = curl_multi_init();
    }

    ~WebEngine() {
        // Easy handles must be removed from the multi handle and freed before the multi handle
        // itself goes.
        shutdown();
        curl_multi_cleanup(multi);
        curl_global_cleanup();
    }

    WebEngine(const WebEngine&) = delete;
    WebEngine& operator=(const WebEngine&) = delete;

    std::shared_ptr<WebRequest> add(std::string url, std::string method, std::unique_ptr<Transfer> transfer,
                                    fs::path file = {}) {
        // No network work happens here; the transfer only waits for the next poll(). The request
        // may outlive the engine, hence its weak owner.
        auto request = std::make_shared<WebRequest>(std::move(url), std::move(method));
        request->owner = weak_from_this();
        request->file = std::move(file);
        transfer->request = request;
        pending.push_back(std::move(transfer));
        return request;
    }

    // ---- libcurl callbacks ------------------------------------------------------------------

    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
        auto& transfer = *static_cast<Transfer*>(user);
        const std::size_t length = size * count;
        // Compares the chunk with the room left, which cannot overflow as a sum could. With
        // maxBytes 100 and 90 received, 10 bytes are left: a chunk of 10 passes, one of 16 cancels
        // the transfer.
        if (length > transfer.options.maxBytes - std::min(transfer.options.maxBytes, transfer.request->received)) {
            transfer.tooLarge = true;
            return CURL_WRITEFUNC_ERROR;
        }
        if (transfer.toFile && transfer.sink == Transfer::Sink::Undecided) {
            // Only a good answer goes to the file; an error page stays in memory for the caller.
            long code = 0;
            curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &code);
            transfer.sink = (code == 0 || (code >= 200 && code < 300)) ? Transfer::Sink::File : Transfer::Sink::Memory;
        }
        if (transfer.toFile && transfer.sink == Transfer::Sink::File) {
            if (!writeFully(transfer.fd, data, length)) {
                transfer.writeFailed = true;
                // Saved at once, since errno may change before finish() builds the message.
                transfer.writeErrno = errno;
                return CURL_WRITEFUNC_ERROR;
            }
        } else {
            auto& body = transfer.request->body;
            if (body.empty()) {
                // The announced length at once, rather than the doublings of a growing buffer.
                curl_off_t announced = -1;
                curl_easy_getinfo(transfer.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
                // An announced length above the limit reserves nothing, so a header alone cannot
                // claim more memory than the request may use.
                if (announced > 0 && static_cast<std::uint64_t>(announced) <= transfer.options.maxBytes)
                    body.reserve(static_cast<std::size_t>(announced));
            }
            body.insert(body.end(), reinterpret_cast<const std::uint8_t*>(data),
                        reinterpret_cast<const std::uint8_t*>(data) + length);
        }
        transfer.request->received += length;
        return length;
    }

    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
        auto& transfer = *static_cast<Transfer*>(user);
        const std::size_t length = size * count;
        // libcurl passes one header line per call, with its line ending and without a terminating
        // zero, hence the explicit length.
        std::string line(data, length);
        if (line.starts_with("HTTP/")) {
            while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) line.pop_back();
            transfer.statusLine = std::move(line);
        }
        // Any other value than the full length would make libcurl fail the transfer.
        return length;
    }

    static int onProgress(void* user, curl_off_t downloadTotal, curl_off_t, curl_off_t, curl_off_t) {
        auto& transfer = *static_cast<Transfer*>(user);
        // libcurl gives 0 as the total while the size is unknown, and downloadProgress() reads 0
        // the same way.
        transfer.request->expected = downloadTotal > 0 ? static_cast<std::uint64_t>(downloadTotal) : 0;
        if (transfer.request->expected > transfer.options.maxBytes) {
            transfer.tooLarge = true;
            return 1;  // cancels the transfer before its body arrives
        }
        return 0;
    }

    // ---- lifecycle --------------------------------------------------------------------------

    std::string escape(CURL* easy, const std::string& text) {
        // Percent-encodes "/" as well, so a path has to be passed in one component at a time.
        char* escaped = curl_easy_escape(easy, text.data(), static_cast<int>(text.size()));
        std::string result = escaped ? escaped : "";
        // The buffer belongs to libcurl and must be freed by its own function; null is accepted.
        curl_free(escaped);
        return result;
    }

    // "jar:file://<package>!/assets/REL" -> file URL of assetsFolder/REL.
    std::optional<std::string> mapPackageAddress(CURL* easy, const std::string& url, std::string& error) {
        static constexpr std::string_view marker = "!/assets/";
        const auto at = url.find(marker);
        if (!startsWithNoCase(url, "jar:file:") || at == std::string::npos) {
            error = "Unsupported address";
            return std::nullopt;
        }
        if (assetsFolder.empty()) {
            error = "No package assets folder";
            return std::nullopt;
        }
        std::string relative = url.substr(at + marker.size());
        // Query and fragment are cut before decoding, so that an encoded %3F or %23 remains part
        // of the file name.
        relative = relative.substr(0, relative.find_first_of("?#"));
        int decodedLength = 0;
        char* decoded = curl_easy_unescape(easy, relative.data(), static_cast<int>(relative.size()), &decodedLength);
        // Normalising after decoding means that an encoded ".." is resolved like a plain one.
        // "a/../b.txt" becomes "b.txt", while "a/../../b.txt" becomes "../b.txt".
        fs::path inside =
            fs::path(std::string(decoded ? decoded : "", decoded ? static_cast<std::size_t>(decodedLength) : 0))
                .lexically_normal();
        curl_free(decoded);
        // In a normalised relative path any ".." left over stands at the front, so looking at the
        // first component is enough to refuse paths that climb out of the assets folder.
        if (inside.empty() || inside.is_absolute() || *inside.begin() == "..") {
            error = "Cannot read file";
            return std::nullopt;
        }
        std::string fileUrl = "file://";
        for (const auto& part : assetsFolder / inside) {
            if (part == "/") continue;
            fileUrl += '/';
            fileUrl += escape(easy, part.string());
        }
        return fileUrl;
    }

    // Configures the easy handle and adds it to the multi handle. Every early exit goes through
    // fail(), which marks the request done; poll() relies on that to keep it out of the active
    // list.
    void start(Transfer& transfer, double now) {
        WebRequest& request = *transfer.request;
        transfer.easy = curl_easy_init();
        if (!transfer.easy) return fail(transfer, WebError::Connection, "Cannot start request");
        CURL* easy = transfer.easy;

        std::string address = request.address;
        // Tested before the jar: mapping, so a remoteOnly request can reach neither package assets
        // nor local files.
        if (transfer.options.remoteOnly && !startsWithNoCase(address, "http://") &&
            !startsWithNoCase(address, "https://"))
            return fail(transfer, WebError::Connection, "Unsupported protocol");
        if (startsWithNoCase(address, "jar:")) {
            std::string error;
            auto mapped = mapPackageAddress(easy, address, error);
            if (!mapped) return fail(transfer, WebError::Connection, error);
            address = *mapped;
        }

        if (transfer.toFile) {
            const fs::path& target = request.file;
            const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
            // The partial file lives in the target's own folder so that it can be put in place
            // without crossing file systems. For out/a.zip the pattern is out/.a.zip.part.XXXXXX,
            // and mkstemp replaces the X's with a unique suffix.
            std::string pattern = (folder / ("." + target.filename().string() + ".part.XXXXXX")).string();
            transfer.fd = ::mkstemp(pattern.data());
            if (transfer.fd < 0) {
                return fail(transfer, WebError::DataProcessing,
                            "Cannot create a file in " + folder.string() + ": " + std::strerror(errno));
            }
            // Recorded only once the file exists, so a failed mkstemp leaves fail() nothing to
            // unlink. mkstemp creates files readable by their owner alone, so the mode is widened
            // next.
            transfer.temp = pattern;
            ::fchmod(transfer.fd, 0644);
        }

        // The default is resolved at start, not when the request was made. The callbacks compare
        // against maxBytes directly, so the 0 has to be replaced before any of them runs.
        if (transfer.options.maxBytes == 0) transfer.options.maxBytes = transfer.toFile ? fileLimit : memoryLimit;
        // A wall-clock backstop behind the time-out in poll(), which runs on the caller's clock:
        // 30 seconds gives 35000 ms. The cap at 1.0e6 seconds keeps the result at 1005000000 at
        // most, which fits a 32-bit long.
        const long safetyMs = static_cast<long>(std::min(transfer.timeout, 1.0e6) * 1000.0) + 5000;
        // libcurl copies string options, so the local address may go out of scope afterwards.
        curl_easy_setopt(easy, CURLOPT_URL, address.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, transfer.options.remoteOnly ? "http,https" : "http,https,file");
        // Even a request allowed to read file: addresses cannot be redirected to one.
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, transfer.post ? 0L : 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
        // Keeps libcurl from using signals for its time-outs, which would affect the whole
        // process.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_NOPROXY, noProxy.c_str());
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, safetyMs);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, safetyMs);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorBuffer);
        // Lets drain() get from a finished easy handle back to its Transfer.
        curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebEngine::onBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &WebEngine::onHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &WebEngine::onProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
        // libcurl calls the progress function only while NOPROGRESS is 0; without this, the early
        // size check and the expected size would be lost.
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);

        if (transfer.post) {
            std::string form;
            for (const auto& [name, value] : transfer.fields) {
                if (!form.empty()) form += '&';
                // Names and values are escaped separately, so a "&" or "=" inside them cannot be
                // taken for a separator. The fields q = "a b&c" and n = "1" become
                // q=a%20b%26c&n=1.
                form += escape(easy, name) + '=' + escape(easy, value);
            }
            // The size must be set before COPYPOSTFIELDS, which uses it to know how many bytes to
            // copy. The copying variant is needed because form ends with this block.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(form.size()));
            curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, form.c_str());
        }

        if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
            return fail(transfer, WebError::Connection, "Cannot start request");
        }
        transfer.startedAt = now;
    }

    // Detaches the transfer from libcurl and closes its file; the request is not touched.
    void release(Transfer& transfer) {
        // Handle and descriptor are reset once released, so a second call does nothing; finish()
        // depends on this when it releases and then still fails.
        if (transfer.easy) {
            curl_multi_remove_handle(multi, transfer.easy);
            curl_easy_cleanup(transfer.easy);
            transfer.easy = nullptr;
        }
        if (transfer.fd >= 0) {
            ::close(transfer.fd);
            transfer.fd = -1;
        }
    }

    // Closes and deletes the partial file, then records the error. The body is kept, so the caller
    // can read the page that came with a Protocol error.
    void fail(Transfer& transfer, WebError kind, std::string error) {
        release(transfer);
        if (!transfer.temp.empty()) {
            ::unlink(transfer.temp.c_str());
            transfer.temp.clear();
        }
        WebRequest& request = *transfer.request;
        request.done = true;
        request.outcome = kind;
        request.errorText = std::move(error);
        // finish() stores the status before it judges the result, so a transfer that broke off
        // after its headers needs it cleared here.
        if (kind == WebError::Connection) request.status = 0;
    }

    // Judges a transfer libcurl has ended. The order of the tests matters: the flags set by the
    // callbacks come first, then libcurl's own code, then the HTTP status.
    void finish(Transfer& transfer, CURLcode code) {
        WebRequest& request = *transfer.request;
        long status = 0;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
        request.status = status;
        const std::string statusText =
            transfer.statusLine.empty() ? "HTTP " + std::to_string(status) : transfer.statusLine;

        if (transfer.tooLarge) {
            return fail(transfer, WebError::DataProcessing,
                        "The answer is larger than " + std::to_string(transfer.options.maxBytes) + " bytes");
        }
        if (transfer.writeFailed) {
            return fail(transfer, WebError::DataProcessing,
                        "Cannot write the download: " + std::string(std::strerror(transfer.writeErrno)));
        }
        if (code == CURLE_BAD_CONTENT_ENCODING) {
            return fail(transfer, WebError::DataProcessing, describe(code, transfer.errorBuffer));
        }
        if (code != CURLE_OK) return fail(transfer, WebError::Connection, describe(code, transfer.errorBuffer));
        // libcurl reports CURLE_OK for a 404 too, since it only judges the transfer itself.
        if (status >= 400) return fail(transfer, WebError::Protocol, statusText);
        // An answer is only good with its body: a final 1xx/3xx answer (a redirect not followed) is not one.
        if (status != 0 && (status < 200 || status >= 300)) return fail(transfer, WebError::Protocol, statusText);

        if (transfer.toFile) {
            // Closed before the move because close() can still report a write error. errno is
            // saved before release() can change it, and fd is reset so that release() does not
            // close it again.
            const bool closed = ::close(transfer.fd) == 0;
            const int closeErrno = errno;
            transfer.fd = -1;
            release(transfer);
            if (!closed) {
                return fail(transfer, WebError::DataProcessing,
                            "Cannot write the download: " + std::string(std::strerror(closeErrno)));
            }
            std::string error;
            const bool moved = files::moveIntoPlace(transfer.temp, request.file, &error);
            transfer.temp.clear();  // moved, or removed by moveIntoPlace
            if (!moved) return fail(transfer, WebError::DataProcessing, error);
        }
        release(transfer);
        request.done = true;
        request.outcome = WebError::None;
        request.errorText.clear();
    }

    void drain() {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            // Copied out first, because finish() removes the handle and the message goes with it.
            const CURLcode code = message->data.result;
            char* user = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &user);
            finish(*reinterpret_cast<Transfer*>(user), code);  // the message is invalid from here on
        }
    }

    void perform() {
        int running = 0;
        curl_multi_perform(multi, &running);
        drain();
        // Done transfers are destroyed only after drain() has read all messages, whose handles
        // point to them.
        std::erase_if(active, [](const auto& transfer) { return transfer->request->done; });
    }

    void poll(double now) {
        // A transfer that fails to start stays in pending and is destroyed by the clear() below;
        // the caller's request already holds the error.
        for (auto& transfer : pending) {
            transfer->timeout = timeout;
            start(*transfer, now);
            if (!transfer->request->done) active.push_back(std::move(transfer));
        }
        pending.clear();

        perform();
        if (settleWait > 0) {
            using Clock = std::chrono::steady_clock;
            // Waits on the steady clock rather than on now, which does not move during a poll.
            const auto deadline = Clock::now() + std::chrono::duration<double>(settleWait);
            while (!active.empty()) {
                const auto remaining =
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
                if (remaining <= 0) break;
                // Returns early on network activity. One wait lasts at most 1000 ms, then the time
                // remaining is worked out anew.
                curl_multi_poll(multi, nullptr, 0, static_cast<int>(std::min<long long>(remaining, 1000)), nullptr);
                perform();
            }
        }

        // Runs after perform(), so an answer that arrived in this very poll wins over the
        // time-out. Started at 10 with a time-out of 30, a transfer fails once now reaches 40.
        // fail() only marks entries; erasing them inside the loop would invalidate it.
        for (auto& transfer : active) {
            if (now - transfer->startedAt >= transfer->timeout)
                fail(*transfer, WebError::Connection, "Request timeout");
        }
        std::erase_if(active, [](const auto& transfer) { return transfer->request->done; });
    }

    void abort(WebRequest& request) {
        // A request is in at most one list. If it is in neither, nothing happens here and
        // WebRequest::abort() marks it done itself.
        for (auto* list : {&pending, &active}) {
            auto found = std::find_if(list->begin(), list->end(),
                                      [&](const auto& transfer) { return transfer->request.get() == &request; });
            if (found != list->end()) {
                fail(**found, WebError::Connection, "Request aborted");
                list->erase(found);
                return;
            }
        }
    }

    // Ends every request as aborted, so that holders do not wait on one that can no longer finish.
    // A second call finds both lists empty.
    void shutdown() {
        for (auto* list : {&pending, &active}) {
            for (auto& transfer : *list) fail(*transfer, WebError::Connection, "Request aborted");
            list->clear();
        }
    }
};

}  // namespace detail

// ---- WebRequest -------------------------------------------------------------------------------

WebRequest::WebRequest(std::string url, std::string method) : address(std::move(url)), verb(std::move(method)) {}

float WebRequest::downloadProgress() const {
    // Failed and aborted requests report 1 as well, so this does not tell success.
    if (done) return 1.0f;
    if (expected == 0) return 0.0f;
    // Divides as double to keep precision for large sizes: 50 of 200 bytes gives 0.25. The cap
    // covers bodies longer than announced.
    return std::min(1.0f, static_cast<float>(static_cast<double>(received) / static_cast<double>(expected)));
}

void WebRequest::abort() {
    if (done) return;
    // The lock fails once the engine is gone; the block below then completes the request.
    if (auto engine = owner.lock()) engine->abort(*this);
    if (!done) {  // never handed to a Web, or already dropped by it
        done = true;
        outcome = WebError::Connection;
        errorText = "Request aborted";
    }
}

// ---- Web --------------------------------------------------------------------------------------

Web::Web() : engine(std::make_shared<detail::WebEngine>()) {}

// Explicit, so that requests end together with Web and not when the last reference to the engine
// goes.
Web::~Web() { engine->shutdown(); }

std::shared_ptr<WebRequest> Web::get(std::string url, RequestOptions options) {
    auto transfer = std::make_unique<detail::Transfer>();
    transfer->options = options;
    return engine->add(std::move(url), "GET", std::move(transfer));
}

std::shared_ptr<WebRequest> Web::postForm(std::string url, std::vector<std::pair<std::string, std::string>> fields,
                                          RequestOptions options) {
    auto transfer = std::make_unique<detail::Transfer>();
    transfer->options = options;
    transfer->post = true;
    transfer->fields = std::move(fields);
    return engine->add(std::move(url), "POST", std::move(transfer));
}

std::shared_ptr<WebRequest> Web::downloadToFile(std::string url, std::filesystem::path target, RequestOptions options) {
    auto transfer = std::make_unique<detail::Transfer>();
    transfer->options = options;
    transfer->toFile = true;
    return engine->add(std::move(url), "GET", std::move(transfer), std::move(target));
}

// Also reaches requests still waiting to start, but not running ones, which have their limit
// already.
void Web::setDefaultLimits(std::uint64_t memoryBytes, std::uint64_t fileBytes) {
    engine->memoryLimit = memoryBytes;
    engine->fileLimit = fileBytes;
}

void Web::setTimeout(double seconds) { engine->timeout = seconds; }
void Web::setSettleWait(double wallSeconds) { engine->settleWait = wallSeconds; }
void Web::setPackageAssetsFolder(const std::filesystem::path& folder) {
    // A file URL needs an absolute path, and fixing it now makes later changes of the working
    // directory harmless. An empty folder stays empty, which mapPackageAddress() reports as an
    // error.
    engine->assetsFolder = folder.empty() ? folder : std::filesystem::absolute(folder);
}
void Web::poll(double now) { engine->poll(now); }
// Finished requests leave this count during poll() or abort().
std::size_t Web::inFlight() const { return engine->pending.size() + engine->active.size(); }

}  // namespace engine
