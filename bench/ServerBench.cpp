// quorlin-server under slow clients: 1,000 connections from one address (127.0.0.2) that stay idle
// or send half a request head and stop, while a normal client on 127.0.0.1 reads the version
// record. The time of that normal request is the figure; it should stay well under 100 ms.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/server/LiveOpsServer.h"

namespace {

sockaddr_in Loopback(const char* address, int port) {
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, address, &where.sin_addr);
    return where;
}

// Opens `count` connections from 127.0.0.2 without waiting on any of them, then sends each
// connected one `head` (nothing for idle ones). Returns the sockets, to be closed by the caller.
std::vector<int> SlowClients(int port, int count, const std::string& head) {
    std::vector<int> sockets;
    sockaddr_in from = Loopback("127.0.0.2", 0), to = Loopback("127.0.0.1", port);
    for (int i = 0; i < count; ++i) {
        int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        if (fd < 0) break;
        bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from);
        connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to);
        sockets.push_back(fd);
    }
    if (head.empty()) return sockets;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    std::vector<bool> sent(sockets.size(), false);
    size_t remaining = sockets.size();
    while (remaining > 0 && std::chrono::steady_clock::now() < deadline) {
        for (size_t i = 0; i < sockets.size(); ++i) {
            if (sent[i]) continue;
            pollfd wait{.fd = sockets[i], .events = POLLOUT, .revents = 0};
            if (poll(&wait, 1, 0) == 1 && (wait.revents & POLLOUT)) {
                (void)!send(sockets[i], head.data(), head.size(), MSG_NOSIGNAL);
                sent[i] = true;
                --remaining;
            }
        }
    }
    return sockets;
}

// One whole request from 127.0.0.1, read to the end; false when it failed or took over 40 s.
bool NormalRequest(int port, const std::string& request) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    timeval limit{.tv_sec = 40, .tv_usec = 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    sockaddr_in to = Loopback("127.0.0.1", port);
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0 &&
              send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size());
    std::string answer;
    char buffer[4096];
    for (ssize_t got; ok && (got = recv(fd, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, got);
    close(fd);
    return ok && answer.starts_with("HTTP/1.1 200");
}

void ServerUnderSlowClients(benchmark::State& state, const std::string& slowHead) {
    // Both ends of 1,000 connections live in this process.
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = std::max<rlim_t>(files.rlim_cur, std::min<rlim_t>(files.rlim_max, 4096));
    setrlimit(RLIMIT_NOFILE, &files);

    const std::string key = "Zq0SL6mUbyEeVw8xHnJ3TfCk4pRd7aGiYo2Ms9Xu";
    LiveOpsServer server({.contentDir = std::filesystem::temp_directory_path(),
                          .records = {{"VersionData", {{{"Title", "*"}, {"Version", "1.0.0"}}}}},
                          .apiKey = key,
                          .port = 0});
    if (std::string error = server.Start(); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<int> slow = SlowClients(server.port(), static_cast<int>(state.range(0)), slowHead);
    const std::string body =
        R"({"operation":"read","payload":{"TableName":"VersionData","Key":{"Title":"Quorlin"}}})";
    const std::string request =
        "POST /prod/dynamodb/ HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
        "x-api-key: " +
        key + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    double slowest = 0;
    int failed = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        if (!NormalRequest(server.port(), request)) ++failed;
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        slowest = std::max(slowest, seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["slowest_ms"] = slowest * 1000;
    state.counters["failed"] = failed;
    for (int fd : slow) close(fd);
}

void BM_ServerWithIdleClients(benchmark::State& state) {
    ServerUnderSlowClients(state, "");
}
void BM_ServerWithHalfSentHeads(benchmark::State& state) {
    ServerUnderSlowClients(state, "POST /prod/dynamodb/ HTTP/1.1\r\nHost: 127.0.0.1\r\nx-api-");
}

BENCHMARK(BM_ServerWithIdleClients)
    ->Arg(1000)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ServerWithHalfSentHeads)
    ->Arg(1000)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
