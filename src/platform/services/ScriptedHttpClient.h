#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/Http.h"

// The test double of the HTTP client: answers from a script by address, in the first Poll after
// the request. An address scripted as unanswered fails once the request's time-out has passed in
// the engine's real time; an address not in the script gets a 404.
class ScriptedHttpClient : public HttpClient {
public:
    void Respond(const std::string& url, HttpResponse response) { script[url] = std::move(response); }
    void RespondOk(const std::string& url, std::string body) {
        Respond(url, {.status = 200, .body = std::move(body)});
    }
    void NeverAnswer(const std::string& url) { script[url] = std::nullopt; }

    std::vector<HttpRequest> sent;  // every request made, in order

    void Poll() override;
    bool IsPending(std::uint64_t id) const override { return waiting.contains(id); }
    bool Busy() const override { return !waiting.empty(); }
    // The engine's real time: time-outs pass as the frames are stepped.
    double Now() const override;

protected:
    void Start(std::uint64_t id, HttpRequest request, HttpCallback callback) override;
    void Cancel(std::uint64_t id) override { waiting.erase(id); }

private:
    struct Waiting {
        HttpRequest request;
        HttpCallback callback;
        double sentAt = 0;
    };
    std::map<std::string, std::optional<HttpResponse>> script;
    std::map<std::uint64_t, Waiting> waiting;
};
