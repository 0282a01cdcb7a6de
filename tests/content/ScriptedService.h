#pragma once
// A loopback web service whose answers the test writes: every GET and POST goes to `answer`.
// For hostile or broken answers the maker's services never give.

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace faunix::testing {

class ScriptedService {
public:
    using Answer = std::function<void(const httplib::Request&, httplib::Response&)>;

    explicit ScriptedService(Answer answer) : respond(std::move(answer)) {
        auto handle = [this](const httplib::Request& req, httplib::Response& res) {
            ++count;
            respond(req, res);
        };
        // One request per connection: a client keeping its connection open must not hold up stop().
        server.set_keep_alive_max_count(1);
        server.Get(".*", handle);
        server.Post(".*", handle);
        port = server.bind_to_any_port("127.0.0.1");
        EXPECT_GT(port, 0);
        listener = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::yield();
    }
    ~ScriptedService() {
        server.stop();
        listener.join();
    }
    ScriptedService(const ScriptedService&) = delete;
    ScriptedService& operator=(const ScriptedService&) = delete;

    std::string address() const { return "http://127.0.0.1:" + std::to_string(port); }
    int requests() const { return count; }

private:
    Answer respond;
    httplib::Server server;
    int port = 0;
    std::thread listener;
    std::atomic<int> count{0};
};

}  // namespace faunix::testing
