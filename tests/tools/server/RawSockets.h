#pragma once
// Plain sockets on 127.0.0.x for server tests that need bytes no HTTP client would send, or many
// connections that send nothing. Every wait is bounded.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include <chrono>
#include <string>
#include <vector>

namespace raw {

// Both ends of many connections live in the test's process; the usual soft limit of 1,024 open
// files is too few for them.
inline void AllowOpenFiles(rlim_t wanted) {
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = std::max(files.rlim_cur, std::min(files.rlim_max, wanted));
    setrlimit(RLIMIT_NOFILE, &files);
}

// A connection to 127.0.0.1:port from the given loopback address; -1 when it failed.
inline int Connect(int port, const char* from = "127.0.0.1") {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in source{}, target{};
    source.sin_family = target.sin_family = AF_INET;
    inet_pton(AF_INET, from, &source.sin_addr);
    inet_pton(AF_INET, "127.0.0.1", &target.sin_addr);
    target.sin_port = htons(static_cast<uint16_t>(port));
    if (bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0 ||
        connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof target) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

inline bool Send(int fd, const std::string& bytes) {
    return send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

// Reads until the server closes, or at most `seconds`.
inline std::string ReadAll(int fd, double seconds = 10) {
    std::string answer;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    char buffer[4096];
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd wait{.fd = fd, .events = POLLIN, .revents = 0};
        if (poll(&wait, 1, 50) != 1) continue;
        ssize_t got = recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        answer.append(buffer, got);
    }
    return answer;
}

// Sends one request with "Connection: close" and returns the whole answer.
inline std::string Exchange(int port, const std::string& request) {
    int fd = Connect(port);
    std::string answer = fd >= 0 && Send(fd, request) ? ReadAll(fd) : "";
    if (fd >= 0) close(fd);
    return answer;
}

// Whether the server has closed fd: the end of the stream or an error is readable.
inline bool Closed(int fd) {
    pollfd wait{.fd = fd, .events = POLLIN, .revents = 0};
    if (poll(&wait, 1, 0) != 1) return false;
    char byte;
    return recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) <= 0;
}

// Waits (at most `seconds`) until at least `wanted` of the sockets are closed; returns how many are.
inline size_t WaitUntilClosed(const std::vector<int>& sockets, size_t wanted, double seconds = 10) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        size_t closed = 0;
        for (int fd : sockets) closed += Closed(fd);
        if (closed >= wanted || std::chrono::steady_clock::now() > deadline) return closed;
        usleep(20'000);
    }
}

inline void CloseAll(std::vector<int>& sockets) {
    for (int fd : sockets)
        if (fd >= 0) close(fd);
    sockets.clear();
}

}  // namespace raw
