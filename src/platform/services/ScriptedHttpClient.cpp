#include "platform/services/ScriptedHttpClient.h"

#include "platform/engine/Time.h"

double ScriptedHttpClient::Now() const {
    return Time::realtimeSinceStartup;
}

void ScriptedHttpClient::Start(std::uint64_t id, HttpRequest request, HttpCallback callback) {
    sent.push_back(request);
    waiting.emplace(id, Waiting{std::move(request), std::move(callback), Time::realtimeSinceStartup});
}

void ScriptedHttpClient::Poll() {
    std::vector<std::pair<HttpCallback, HttpResponse>> answers;
    for (auto it = waiting.begin(); it != waiting.end();) {
        const Waiting& w = it->second;
        auto line = script.find(w.request.url);
        std::optional<HttpResponse> answer;
        if (line == script.end())
            answer = HttpResponse{.error = "HTTP 404", .status = 404};
        else if (line->second)
            answer = line->second;
        else if (w.request.timeoutSeconds > 0 &&
                 Time::realtimeSinceStartup - w.sentAt >= w.request.timeoutSeconds)
            answer = HttpResponse{.error = "timed out"};
        if (!answer) {
            ++it;
            continue;
        }
        if (answer->error.empty() && answer->status >= 400)
            answer->error = "HTTP " + std::to_string(answer->status);
        if (answer->error.empty() && w.request.maxBytes > 0 && answer->body.size() > w.request.maxBytes)
            answer = HttpResponse{.error = "the answer is too large", .status = answer->status};
        answers.emplace_back(std::move(it->second.callback), std::move(*answer));
        it = waiting.erase(it);
    }
    for (auto& [callback, response] : answers) callback(response);
}
