#pragma once
// Helpers for tests that talk to servers on 127.0.0.1: real sockets, so waits are bounded in
// real time rather than in frames.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include <httplib.h>

#include "platform/headless/HeadlessRunner.h"
#include "platform/services/Http.h"

namespace loopback {

// Steps frames until the condition holds or realSeconds of wall time have passed.
inline bool RunUntil(HeadlessRunner& run, const std::function<bool()>& condition, double realSeconds = 10) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        run.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Sends through the game's client and steps frames until the answer is there.
inline HttpResponse Fetch(HeadlessRunner& run, HttpRequest request) {
    std::optional<HttpResponse> answer;
    HttpRequestHandle pending =
        Http::client().Send(std::move(request), [&](const HttpResponse& r) { answer = r; });
    if (!RunUntil(run, [&] { return answer.has_value(); })) return {.error = "the test gave up waiting"};
    return *answer;
}

// A socket that listens on 127.0.0.1 and never answers: connections are taken by the kernel's
// queue and then wait forever.
class SilentServer {
public:
    SilentServer() {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(fd, 8);
        socklen_t length = sizeof address;
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    ~SilentServer() { close(fd); }
    int port = 0;

private:
    int fd = -1;
};

// A port on 127.0.0.1 where nothing listens: taken from the system, then released.
inline int ClosedPort() {
    SilentServer taken;
    return taken.port;
}

// An httplib server on its own thread, with routes set by the test.
class TestServer {
public:
    httplib::Server server;
    int port = 0;
    void Start() {
        server.set_keep_alive_max_count(1);  // one request per connection: a stop never waits on idle ones
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~TestServer() {
        server.stop();
        if (thread.joinable()) thread.join();
    }
    std::string url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

private:
    std::thread thread;
};

}  // namespace loopback
