// Web's handling of an answer: the bytes are what a server on 127.0.0.1 sends back (status line,
// headers, body, as they come) to a request with a small size cap. The request must end, and a
// success must hold no more than the cap allows.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "FuzzInput.h"
#include "platform/io/Web.h"

namespace {

constexpr std::uint64_t cap = 4096;

// One connection at a time: reads the request's head, sends the current answer, closes.
class RawServer {
public:
    RawServer() {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        const int yes = 1;
        ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 8) != 0)
            __builtin_trap();
        socklen_t length = sizeof address;
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        worker = std::thread([this] { serve(); });
        worker.detach();  // lives as long as the fuzzing process
    }

    void setAnswer(std::string bytes) {
        std::lock_guard<std::mutex> hold(lock);
        answer = std::move(bytes);
    }

    int port = 0;

private:
    void serve() {
        for (;;) {
            const int client = ::accept(listener, nullptr, nullptr);
            if (client < 0) continue;
            std::string head;
            char buffer[1024];
            while (head.find("\r\n\r\n") == std::string::npos && head.size() < 16384) {
                const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
                if (got <= 0) break;
                head.append(buffer, static_cast<std::size_t>(got));
            }
            std::string reply;
            {
                std::lock_guard<std::mutex> hold(lock);
                reply = answer;
            }
            for (std::size_t sent = 0; sent < reply.size();) {
                const ssize_t put = ::send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
                if (put <= 0) break;
                sent += static_cast<std::size_t>(put);
            }
            ::shutdown(client, SHUT_RDWR);
            ::close(client);
        }
    }

    int listener = -1;
    std::thread worker;
    std::mutex lock;
    std::string answer;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static RawServer server;
    static engine::Web web;
    static bool configured = [] {
        web.setTimeout(2.0);
        web.setSettleWait(0.05);
        return true;
    }();
    (void)configured;
    server.setAnswer(std::string(faunix::fuzz::text(data, size)));
    const std::string address = "http://127.0.0.1:" + std::to_string(server.port) + "/answer";
    std::shared_ptr<engine::WebRequest> request =
        (size % 2) ? web.get(address, {cap, true}) : web.postForm(address, {{"key", "value"}}, {cap, true});
    double now = 0;
    for (int frame = 0; frame < 400 && !request->isDone(); ++frame) web.poll(now += 0.01);
    if (!request->isDone()) {
        request->abort();
        web.poll(now += 100);
    }
    if (!request->isDone()) __builtin_trap();  // the time-out always ends a request
    if (request->succeeded() && request->data().size() > cap) __builtin_trap();
    if (!request->succeeded() && request->error().empty()) __builtin_trap();
    return 0;
}
