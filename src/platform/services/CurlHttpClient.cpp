#include "platform/services/CurlHttpClient.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "platform/engine/Resources.h"

struct CurlHttpClient::Transfer {
    const CurlLibrary& curl;
    std::uint64_t id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpCallback callback;
    HttpResponse response;
    std::size_t maxBytes = maxResponseBytes;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};

    explicit Transfer(const CurlLibrary& library) : curl(library) {}
    ~Transfer() {
        curl.slistFreeAll(headers);
        curl.easyCleanup(easy);
    }
};

namespace {
// A header line must stay one line: a line break in a name or value would smuggle in another.
bool SafeHeader(const std::string& name, const std::string& value) {
    auto breaks = [](const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; };
    return !name.empty() && name.find(':') == std::string::npos && !breaks(name) && !breaks(value);
}
}  // namespace

size_t CurlHttpClient::Receive(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    size_t bytes = size * count;
    if (transfer->response.body.size() + bytes > transfer->maxBytes) {
        transfer->tooLarge = true;
        return 0;  // makes curl end the transfer
    }
    transfer->response.body.append(data, bytes);
    return bytes;
}

double CurlHttpClient::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

CurlHttpClient::CurlHttpClient(std::string soname) : soname(std::move(soname)) {}

CurlHttpClient::~CurlHttpClient() {
    for (auto& [id, transfer] : transfers) curl->multiRemove(multi, transfer->easy);
    transfers.clear();
    if (multi) curl->multiCleanup(multi);
}

bool CurlHttpClient::Ready(std::string& error) {
    if (multi) return true;
    if (!curl) curl = CurlLibrary::Open(soname, error);
    if (curl) multi = curl->multiInit();
    if (!multi) error = "the HTTP client could not start" + (error.empty() ? "" : ": " + error);
    return multi;
}

void CurlHttpClient::Start(std::uint64_t id, HttpRequest request, HttpCallback callback) {
    std::string unready;
    if (!Ready(unready)) {
        callback(HttpResponse{.error = unready});
        return;
    }
    auto transfer = std::make_unique<Transfer>(*curl);
    transfer->id = id;
    transfer->callback = std::move(callback);
    if (request.maxBytes > 0) transfer->maxBytes = std::min(request.maxBytes, maxResponseBytes);
    transfer->easy = curl->easyInit();
    auto failNow = [&](const char* error) {
        transfer->response.error = error;
        transfer->callback(transfer->response);
    };
    if (!transfer->easy) return failNow("the HTTP client could not start");

    const CurlLibrary& c = *curl;
    CURL* easy = transfer->easy;
    c.easySetopt(easy, CURLOPT_URL, request.url.c_str());
    c.easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    c.easySetopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    c.easySetopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    c.easySetopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    c.easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
    c.easySetopt(easy, CURLOPT_TIMEOUT_MS,
                 static_cast<long>(std::lround(std::max(0.0f, request.timeoutSeconds) * 1000)));
    c.easySetopt(easy, CURLOPT_USERAGENT, ("Quorlin/" + Application::version).c_str());
    c.easySetopt(easy, CURLOPT_WRITEFUNCTION, Receive);
    c.easySetopt(easy, CURLOPT_WRITEDATA, transfer.get());
    c.easySetopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    if (request.method == HttpRequest::Method::Post) {
        c.easySetopt(easy, CURLOPT_POST, 1L);
        c.easySetopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        c.easySetopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
    }
    for (auto& [name, value] : request.headers) {
        if (!SafeHeader(name, value)) return failNow("a request header holds a line break");
        transfer->headers = c.slistAppend(transfer->headers, (name + ": " + value).c_str());
    }
    c.easySetopt(easy, CURLOPT_HTTPHEADER, transfer->headers);

    if (c.multiAdd(multi, easy) != CURLM_OK) return failNow("the HTTP client could not start");
    transfers.emplace(id, std::move(transfer));
}

void CurlHttpClient::Cancel(std::uint64_t id) {
    auto it = transfers.find(id);
    if (it == transfers.end()) return;
    curl->multiRemove(multi, it->second->easy);
    transfers.erase(it);
}

void CurlHttpClient::Poll() {
    if (transfers.empty()) return;
    int running = 0;
    curl->multiPerform(multi, &running);

    // Every ended transfer leaves the list before any callback runs: a callback may send or cancel.
    std::vector<std::unique_ptr<Transfer>> ended;
    int left = 0;
    while (CURLMsg* message = curl->multiInfoRead(multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        auto it = std::find_if(transfers.begin(), transfers.end(),
                               [&](auto& entry) { return entry.second->easy == message->easy_handle; });
        if (it == transfers.end()) continue;
        Transfer& transfer = *it->second;
        curl->easyGetinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &transfer.response.status);
        CURLcode result = message->data.result;
        if (transfer.tooLarge)
            transfer.response.error = "the answer is too large";
        else if (result != CURLE_OK)
            transfer.response.error = transfer.errorText[0] ? transfer.errorText : curl->easyStrerror(result);
        else if (transfer.response.status >= 400)
            transfer.response.error = "HTTP " + std::to_string(transfer.response.status);
        curl->multiRemove(multi, transfer.easy);
        ended.push_back(std::move(it->second));
        transfers.erase(it);
    }
    for (auto& transfer : ended) transfer->callback(transfer->response);
}
