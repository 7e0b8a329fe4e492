#pragma once
#include <curl/curl.h>

#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "platform/services/CurlLibrary.h"
#include "platform/services/Http.h"

// The desktop HTTP client: libcurl's multi interface, moved on by Poll without blocking. Only
// http and https, no redirects, certificates always verified. libcurl is opened with the first
// request; without it every request fails with the reason.
class CurlHttpClient : public HttpClient {
public:
    // Answers longer than this end the transfer with an error.
    static constexpr std::size_t maxResponseBytes = 32 * 1024 * 1024;

    explicit CurlHttpClient(std::string soname = CurlLibrary::soname);
    ~CurlHttpClient() override;

    void Poll() override;
    bool IsPending(std::uint64_t id) const override { return transfers.contains(id); }
    bool Busy() const override { return !transfers.empty(); }
    double Now() const override;

protected:
    void Start(std::uint64_t id, HttpRequest request, HttpCallback callback) override;
    void Cancel(std::uint64_t id) override;

private:
    struct Transfer;
    static size_t Receive(char* data, size_t size, size_t count, void* transfer);
    // Opens the library and the multi handle on the first request; false and why when it cannot.
    bool Ready(std::string& error);
    std::string soname;
    const CurlLibrary* curl = nullptr;
    CURLM* multi = nullptr;
    std::map<std::uint64_t, std::unique_ptr<Transfer>> transfers;
};
