/*
 * Runs Web against a real HTTP server on the loopback address, with one route for each behaviour
 * under test. A test creates a request, then drives it by calling poll() with a clock value of its
 * own, so timeouts and progress follow that clock and not the wall clock. The server's handlers
 * run on other threads: they report what they received through fields guarded by a mutex, and a
 * gate holds some answers back while the test looks at a request in mid-flight. The fixture starts
 * the server before each test and opens the gate before stopping it. Local files, package
 * addresses, size limits and redirects are covered too.
 */
#include "platform/io/Web.h"

#include "platform/io/Files.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using engine::Web;
using engine::WebError;
using engine::WebRequest;

namespace {

// Lets a handler hold its answer back until the test says so.
class Gate {
public:
    // The condition is checked under the lock, so a release() that came before the wait is not
    // lost and a spurious wakeup does not let the handler through.
    void wait() {
        std::unique_lock lock(mutex);
        opened.wait(lock, [&] { return open; });
    }
    // Wakes all waiting handlers and leaves the gate open, so later calls to wait() return at once
    // until close() is called.
    void release() {
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        opened.notify_all();
    }
    // Affects later waits only; a handler that has already passed wait() carries on.
    void close() {
        std::lock_guard lock(mutex);
        open = false;
    }

private:
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
};

// Holds a zero byte and the bytes above 0x7F, so a body that is cut at a NUL or treated as text
// somewhere on the way no longer compares equal.
std::string allByteValues() {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
    return bytes;
}

std::vector<std::uint8_t> toBytes(const std::string& text) { return {text.begin(), text.end()}; }

// Size of each half sent by the /halves routes. The progress test compares its byte count with
// this same value.
constexpr std::size_t halfBody = 1000;

class WebTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name and process id keep test processes that run side by side out of each
        // other's folders. Removing the folder first clears what an earlier process with the same
        // id may have left.
        dir = fs::temp_directory_path() /
            ("faunix-web-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
             std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);

        server.Get("/text", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello faunix", "text/plain");
        });
        server.Get("/binary", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(allByteValues(), "application/octet-stream");
        });
        server.Get("/old", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/text"); });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such card", "text/plain");
        });
        server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Occupies a server thread until the gate opens, so a test that leaves it closed sees
            // a request that gets no answer.
            gate.wait();
            res.set_content("late", "text/plain");
        });
        server.Post("/form", [this](const httplib::Request& req, httplib::Response& res) {
            // The handler runs on a server thread while the test reads these fields from its own.
            std::lock_guard lock(seenMutex);
            seenBody = req.body;
            seenContentType = req.get_header_value("Content-Type");
            for (const auto& [name, value] : req.params) seenParams.emplace_back(name, value);
            res.set_content("ok", "text/plain");
        });
        // Half the body, then the rest once the gate opens; with or without a Content-Length.
        server.Get("/halves/known", [this](const httplib::Request&, httplib::Response& res) {
            // The announced length is 2000. The provider is called again with the offset reached
            // so far: offset 0 sends 1000 times 'a', offset 1000 waits for the gate and then sends
            // 1000 times 'b'.
            res.set_content_provider(2 * halfBody, "application/octet-stream",
                                     [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         if (offset >= halfBody) gate.wait();
                                         const std::string chunk(halfBody, offset == 0 ? 'a' : 'b');
                                         return sink.write(chunk.data(), chunk.size());
                                     });
        });
        server.Get("/halves/chunked", [this](const httplib::Request&, httplib::Response& res) {
            // The same two halves without a length in the header. The client cannot know the
            // total, and the body ends only when sink.done() is called after the second half.
            res.set_chunked_content_provider("application/octet-stream",
                                             [this](std::size_t offset, httplib::DataSink& sink) {
                                                 if (offset >= halfBody) gate.wait();
                                                 const std::string chunk(halfBody, offset == 0 ? 'a' : 'b');
                                                 if (!sink.write(chunk.data(), chunk.size())) return false;
                                                 if (offset >= halfBody) sink.done();
                                                 return true;
                                             });
        });

        // A body that never ends, and one that announces ten megabytes.
        server.Get("/forever", [](const httplib::Request&, httplib::Response& res) {
            // sink.done() is never called, so the transfer goes on until the client drops the
            // connection and the write fails.
            res.set_chunked_content_provider("application/octet-stream", [](std::size_t, httplib::DataSink& sink) {
                const std::string chunk(64 * 1024, 'x');
                return sink.write(chunk.data(), chunk.size());
            });
        });
        server.Get("/announced", [](const httplib::Request&, httplib::Response& res) {
            // The header promises 10,485,760 bytes, which lets a client refuse before reading the
            // body. Each call sends at most 64 KiB, and no more than the length still owed.
            res.set_content_provider(10u << 20, "application/octet-stream",
                                     [](std::size_t, std::size_t length, httplib::DataSink& sink) {
                                         const std::string chunk(std::min<std::size_t>(length, 64 * 1024), 'y');
                                         return sink.write(chunk.data(), chunk.size());
                                     });
        });
        // Status 307 asks the client to repeat the same method and body at the new address, so a
        // client that followed it would hand the form to /form, where it would be recorded.
        server.Post("/moved", [](const httplib::Request&, httplib::Response& res) {
            res.status = 307;
            res.set_header("Location", "/form");
        });

        // Binding comes before the thread starts, so the port is known here and a failure ends
        // SetUp with no listener to join.
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        listener = std::thread([this] { server.listen_after_bind(); });
        // Ten seconds bound the wait, so a server that does not start fails the test instead of
        // hanging it.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!server.is_running() && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
        ASSERT_TRUE(server.is_running());
    }

    void TearDown() override {
        gate.release();  // a blocked handler would keep stop() from finishing
        // The thread is not joinable if SetUp ended before starting it. Otherwise stop() makes
        // listen_after_bind() return, and the join must follow before the server and the gate are
        // destroyed.
        if (listener.joinable()) {
            server.stop();
            listener.join();
        }
        fs::remove_all(dir);
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    // Lists bare names, folders included, without descending. Tests use it to show that no partial
    // file was left behind.
    std::set<std::string> entries(const fs::path& folder) const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
        return names;
    }

    // Steps the engine clock a frame at a time; the settle wait lets loopback answers land.
    void runUntilDone(Web& web, const WebRequest& request, int frames = 20) {
        // Replaces whatever settle wait the test had set before.
        web.setSettleWait(5.0);
        // The clock is a member, so it keeps moving forward when a test waits for several requests
        // in turn. The default 20 frames cover a third of a second on that clock.
        for (int i = 0; i < frames && !request.isDone(); ++i) web.poll(now += 1.0 / 60.0);
        // A fatal assertion leaves only this helper; the calling test continues after it.
        ASSERT_TRUE(request.isDone()) << request.url();
    }

    fs::path dir;
    // Declared before the server, and so destroyed after it, because the handlers hold on to the
    // gate through this fixture.
    Gate gate;
    httplib::Server server;
    int port = 0;
    std::thread listener;
    double now = 0;

    // Guards the three fields below, which the /form handler writes and the tests read.
    std::mutex seenMutex;
    std::string seenBody;
    std::string seenContentType;
    std::vector<std::pair<std::string, std::string>> seenParams;
};

TEST_F(WebTest, GetsTextBinaryAndFollowsRedirects) {
    struct Case {
        std::string path;
        std::string body;
    };
    // The /old row goes through a redirect to /text, so the code and byte count checked below
    // belong to the final answer: 200 and 12 bytes.
    for (const Case& c :
         {Case{"/text", "hello faunix"}, Case{"/binary", allByteValues()}, Case{"/old", "hello faunix"}}) {
        SCOPED_TRACE(c.path);
        Web web;
        auto request = web.get(url(c.path));
        EXPECT_EQ(request->method(), "GET");
        EXPECT_EQ(request->url(), url(c.path));
        runUntilDone(web, *request);
        EXPECT_TRUE(request->succeeded()) << request->error();
        EXPECT_EQ(request->result(), WebError::None);
        EXPECT_EQ(request->responseCode(), 200);
        EXPECT_EQ(request->data(), toBytes(c.body));
        EXPECT_EQ(request->text(), c.body);
        EXPECT_EQ(request->downloadedBytes(), c.body.size());
        EXPECT_EQ(request->downloadProgress(), 1.0f);
        EXPECT_EQ(web.inFlight(), 0u);
    }
}

TEST_F(WebTest, PostsFormFieldsInOrderWithEscaping) {
    Web web;
    const std::vector<std::pair<std::string, std::string>> fields = {
        {"zebra", "Zoë & Léo"}, {"answer", "a=b+c/d?e%"}, {"empty", ""}, {"apple", "1"}};
    auto request = web.postForm(url("/form"), fields);
    EXPECT_EQ(request->method(), "POST");
    runUntilDone(web, *request);
    ASSERT_TRUE(request->succeeded()) << request->error();
    EXPECT_EQ(request->text(), "ok");

    std::lock_guard lock(seenMutex);
    // The raw body shows what the decoded fields cannot: the order given by the caller, a space as
    // %20 and not as a plus sign, each UTF-8 byte escaped by itself (ë becomes %C3%AB), and an
    // empty value that keeps its name and equals sign.
    EXPECT_EQ(seenBody, "zebra=Zo%C3%AB%20%26%20L%C3%A9o&answer=a%3Db%2Bc%2Fd%3Fe%25&empty=&apple=1");
    EXPECT_EQ(seenContentType, "application/x-www-form-urlencoded");
    // The server keeps its parameters in a map ordered by name, so both lists are sorted before
    // they are compared. The order of sending was checked on the raw body.
    auto sortedSent = fields;
    std::sort(sortedSent.begin(), sortedSent.end());
    std::sort(seenParams.begin(), seenParams.end());
    EXPECT_EQ(seenParams, sortedSent);  // the server decodes them back to what was sent
}

// An answer with an error status is still a complete answer: the result is Protocol, the error
// text is the status line, and the body stays readable.
TEST_F(WebTest, HttpErrorIsAProtocolErrorThatKeepsBodyAndCode) {
    Web web;
    auto request = web.get(url("/missing"));
    runUntilDone(web, *request);
    EXPECT_FALSE(request->succeeded());
    EXPECT_EQ(request->result(), WebError::Protocol);
    EXPECT_EQ(request->responseCode(), 404);
    EXPECT_EQ(request->error(), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(request->text(), "no such card");
}

TEST_F(WebTest, UnreachablePortIsAConnectionError) {
    // A bound socket that never listens: the port stays ours and every connect is refused.
    const int socketFd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(socketFd, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port field is still zero, so the system picks a free port; getsockname() then tells
    // which one.
    ASSERT_EQ(::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(::getsockname(socketFd, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string deadUrl = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/text";

    Web web;
    auto request = web.get(deadUrl);
    auto download = web.downloadToFile(deadUrl, dir / "card.bin");
    // Both requests belong to the same Web, so these polls drive the download as well, and the
    // next call may find it already done.
    runUntilDone(web, *request);
    runUntilDone(web, *download);
    ::close(socketFd);

    for (const auto& r : {request, download}) {
        EXPECT_EQ(r->result(), WebError::Connection);
        EXPECT_EQ(r->error(), "Cannot connect to destination host");
        EXPECT_EQ(r->responseCode(), 0);
    }
    // A download that never connected must not leave an empty or temporary file.
    EXPECT_TRUE(entries(dir).empty());
}

TEST_F(WebTest, TimesOutOnTheEngineClock) {
    Web web;
    web.setTimeout(0.5);
    web.setSettleWait(0.01);
    auto request = web.get(url("/slow"));

    // Starting at 100 and not at zero shows that the timeout is measured from the start of the
    // request, not from the clock's origin.
    const double startedAt = 100.0;
    double frameTime = startedAt;
    for (int frame = 0; frame < 60 && !request->isDone(); ++frame) {
        frameTime = startedAt + frame / 60.0;
        web.poll(frameTime);
        // Frames 0 to 29 lie before the half second, the last at about 0.483 s, and must leave the
        // request running. The check after the loop then allows frames 30 and 31 (0.5 s and about
        // 0.517 s), but not frame 32.
        if (frameTime - startedAt < 0.5 - 1e-9) {
            ASSERT_FALSE(request->isDone()) << "frame " << frame;
        }
    }
    ASSERT_TRUE(request->isDone());
    EXPECT_LT(frameTime - startedAt, 0.5 + 1.5 / 60.0);
    EXPECT_EQ(request->result(), WebError::Connection);
    EXPECT_EQ(request->error(), "Request timeout");
    EXPECT_EQ(request->responseCode(), 0);
    EXPECT_EQ(web.inFlight(), 0u);
}

TEST_F(WebTest, DownloadToFileMovesTheBodyIntoPlaceOnlyOnSuccess) {
    Web web;
    const fs::path target = dir / "card.bin";
    // An older file is already there, so success has to replace it and not merely create a new
    // one.
    ASSERT_TRUE(engine::files::writeAtomic(target, std::string_view("an older card")));
    auto good = web.downloadToFile(url("/binary"), target);
    runUntilDone(web, *good);
    ASSERT_TRUE(good->succeeded()) << good->error();
    EXPECT_EQ(good->filePath(), target);
    EXPECT_EQ(engine::files::readAll(target), toBytes(allByteValues()));
    EXPECT_TRUE(good->data().empty());
    // One name in the folder means that no temporary file was left beside the target.
    EXPECT_EQ(entries(dir), std::set<std::string>{"card.bin"});

    // A folder of its own, so that the check at the end sees only what the failed downloads leave
    // and not the card saved above.
    const fs::path failures = dir / "failures";
    fs::create_directories(failures);
    auto notFound = web.downloadToFile(url("/missing"), failures / "gone.bin");
    // The folder "nowhere" does not exist. The request fails with DataProcessing although the
    // server answers properly, and the missing folder is not created on the way.
    auto noFolder = web.downloadToFile(url("/binary"), failures / "nowhere" / "gone.bin");
    runUntilDone(web, *notFound);
    runUntilDone(web, *noFolder);

    EXPECT_EQ(notFound->result(), WebError::Protocol);
    EXPECT_EQ(notFound->responseCode(), 404);
    EXPECT_EQ(notFound->text(), "no such card");  // the error page stays in memory
    EXPECT_EQ(noFolder->result(), WebError::DataProcessing);
    EXPECT_TRUE(entries(failures).empty());
}

TEST_F(WebTest, ReadsFilesAndPackageAddresses) {
    const fs::path assets = dir / "StreamingAssets";
    fs::create_directories(assets / "cards");
    ASSERT_TRUE(engine::files::writeAtomic(assets / "a b.txt", std::string_view("spaced")));
    ASSERT_TRUE(engine::files::writeAtomic(assets / "cards" / "lion.dat", allByteValues()));
    // Lies one level above the assets folder. The address ending in "..%2Fsecret.txt" unescapes to
    // a path that leads here, and it must fail like an absent file.
    ASSERT_TRUE(engine::files::writeAtomic(dir / "secret.txt", std::string_view("outside")));

    Web web;
    web.setPackageAssetsFolder(assets);
    struct Case {
        std::string address;
        std::optional<std::string> body;  // nullopt: Connection error
    };
    // What stands before "!/assets/" does not choose the file: this prefix and the shorter x.apk
    // one below both lead into the folder set above.
    const std::string package = "jar:file:///data/app/com.faunix-1/base.apk!/assets/";
    const Case cases[] = {
        {"file://" + (assets / "cards" / "lion.dat").string(), allByteValues()},
        {"file://" + assets.string() + "/a%20b.txt", "spaced"},
        {package + "a%20b.txt", "spaced"},
        {"jar:file://x.apk!/assets/cards/lion.dat", allByteValues()},
        {"file://" + (assets / "absent.txt").string(), std::nullopt},
        {package + "absent.txt", std::nullopt},
        {package + "..%2Fsecret.txt", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        auto request = web.get(c.address);
        runUntilDone(web, *request);
        // No HTTP exchange takes place for these addresses, so the code stays 0 on success as well
        // as on failure.
        EXPECT_EQ(request->responseCode(), 0);
        if (c.body) {
            EXPECT_TRUE(request->succeeded()) << request->error();
            EXPECT_EQ(request->text(), *c.body);
        } else {
            EXPECT_EQ(request->result(), WebError::Connection);
            EXPECT_EQ(request->error(), "Cannot read file");
        }
    }

    auto copy = web.downloadToFile(package + "a%20b.txt", dir / "copy.txt");
    runUntilDone(web, *copy);
    ASSERT_TRUE(copy->succeeded()) << copy->error();
    EXPECT_EQ(engine::files::readText(dir / "copy.txt"), "spaced");
}

TEST_F(WebTest, ProgressFollowsTheBodyAndReachesOne) {
    struct Case {
        std::string path;
        float halfway;  // no Content-Length: the total is unknown until the end
    };
    const Case cases[] = {{"/halves/known", 0.5f}, {"/halves/chunked", 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Web web;
        // Kept short because the gate holds the second half back, so the request cannot finish
        // during these polls.
        web.setSettleWait(0.02);
        auto request = web.get(url(c.path));
        EXPECT_EQ(request->downloadProgress(), 0.0f);
        // Polls until the first half has been counted; the frame limit keeps a stalled transfer
        // from looping forever.
        for (int frame = 0; frame < 500 && request->downloadedBytes() < halfBody; ++frame) web.poll(frame / 60.0);
        ASSERT_EQ(request->downloadedBytes(), halfBody);
        ASSERT_FALSE(request->isDone());
        // With a known length this is 1000 / 2000 = 0.5. The chunked body has no total to divide
        // by and stays at 0 until it is complete.
        EXPECT_FLOAT_EQ(request->downloadProgress(), c.halfway);

        // Must come before the wait for the end, since the handler is blocked until the gate
        // opens.
        gate.release();
        runUntilDone(web, *request);
        ASSERT_TRUE(request->succeeded()) << request->error();
        EXPECT_EQ(request->text(), std::string(halfBody, 'a') + std::string(halfBody, 'b'));
        EXPECT_EQ(request->downloadProgress(), 1.0f);
        gate.close();  // for the next case
    }
}

TEST_F(WebTest, SettleWaitLetsALoopbackGetCompleteInOnePoll) {
    Web web;
    web.setSettleWait(5.0);
    auto request = web.get(url("/text"));
    // A request counts as in flight from its creation, before any poll has started it.
    EXPECT_EQ(web.inFlight(), 1u);
    EXPECT_FALSE(request->isDone());  // created between polls: starts at the next one
    web.poll(0.0);
    EXPECT_TRUE(request->succeeded()) << request->error();
    EXPECT_EQ(web.inFlight(), 0u);
}

TEST_F(WebTest, AbortAndDestructionEndRequestsCleanly) {
    std::shared_ptr<WebRequest> running;
    std::shared_ptr<WebRequest> neverStarted;
    {
        Web web;
        web.setSettleWait(0.01);
        auto download = web.downloadToFile(url("/slow"), dir / "card.bin");
        web.poll(0.0);
        ASSERT_FALSE(download->isDone());
        // Takes effect at once, without another poll: the result, the count and the folder are
        // checked straight after it.
        download->abort();
        EXPECT_EQ(download->result(), WebError::Connection);
        EXPECT_EQ(download->error(), "Request aborted");
        EXPECT_EQ(web.inFlight(), 0u);
        EXPECT_TRUE(entries(dir).empty());  // the partial file went with it

        running = web.get(url("/slow"));
        web.poll(1.0);
        // Created after the last poll, so the Web is destroyed with one started request and one
        // that never started. Both must end as aborted.
        neverStarted = web.get(url("/text"));
        EXPECT_EQ(web.inFlight(), 2u);
    }
    // The shared pointers keep the requests readable after their Web has gone.
    for (const auto& request : {running, neverStarted}) {
        EXPECT_EQ(request->result(), WebError::Connection);
        EXPECT_EQ(request->error(), "Request aborted");
    }
    running->abort();  // the Web is gone: nothing left to do
    EXPECT_EQ(running->error(), "Request aborted");
}

}  // namespace

TEST_F(WebTest, BodiesPastTheirLimitCancelTheTransfer) {
    struct Case {
        const char* path;
        bool toFile;
        engine::RequestOptions options;
    };
    // The first number is the limit in bytes; zero, as in the last row, leaves the Web's default
    // in force. The 1 MiB rows lie above the 512 KiB default set below, so a request's own limit
    // takes its place.
    const Case cases[] = {
        {"/forever", false, {256 * 1024, false}},
        {"/forever", true, {256 * 1024, false}},
        {"/announced", false, {1u << 20, false}},  // refused on the announced length
        {"/announced", true, {1u << 20, false}},
        {"/forever", false, {}},  // the Web's default limit holds without a setting
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + (c.toFile ? " to a file" : " to memory"));
        Web web;
        web.setDefaultLimits(512 * 1024, 512 * 1024);
        const fs::path target = dir / "big.bin";
        auto request = c.toFile ? web.downloadToFile(url(c.path), target, c.options) : web.get(url(c.path), c.options);
        // More frames than usual, because a large body may need many polls before it reaches its
        // limit.
        runUntilDone(web, *request, 600);
        EXPECT_EQ(request->result(), WebError::DataProcessing);
        EXPECT_NE(request->error().find("larger than"), std::string::npos) << request->error();
        const std::uint64_t limit = c.options.maxBytes ? c.options.maxBytes : 512 * 1024;
        // The count itself must not pass the limit, so the chunk that would cross it is not
        // counted.
        EXPECT_LE(request->downloadedBytes(), limit);
        EXPECT_LE(request->data().size(), limit);
        EXPECT_TRUE(entries(dir).empty());
    }
}

TEST_F(WebTest, AFormFollowsNoRedirect) {
    Web web;
    auto request = web.postForm(url("/moved"), {{"key", "secret"}});
    runUntilDone(web, *request);
    EXPECT_EQ(request->result(), WebError::Protocol);
    EXPECT_EQ(request->responseCode(), 307);
    std::lock_guard lock(seenMutex);
    // The /form handler is the one place that fills this field, so an empty value shows that the
    // redirect was not followed.
    EXPECT_TRUE(seenBody.empty()) << "the form was sent on to " << seenBody;
}

TEST_F(WebTest, RemoteOnlyRequestsRefuseLocalAddresses) {
    // The file exists and the package folder points at it, so the refusals below come from the
    // request's option and not from a missing file.
    ASSERT_TRUE(engine::files::writeAtomic(dir / "local.txt", std::string_view("private")));
    Web web;
    web.setPackageAssetsFolder(dir);
    for (const std::string& address :
         {"file://" + (dir / "local.txt").string(), std::string("jar:file:///x.apk!/assets/local.txt"),
          std::string("ftp://127.0.0.1/x")}) {
        SCOPED_TRACE(address);
        auto request = web.get(address, {0, true});
        runUntilDone(web, *request);
        EXPECT_EQ(request->result(), WebError::Connection);
        EXPECT_TRUE(request->data().empty());
    }
    // The option is about the kind of address, not the host: plain HTTP to the loopback address
    // still succeeds. The leading zero keeps the default size limit.
    auto remote = web.get(url("/text"), {0, true});
    runUntilDone(web, *remote);
    EXPECT_TRUE(remote->succeeded()) << remote->error();
}
