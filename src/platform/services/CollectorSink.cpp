#include "platform/services/CollectorSink.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace fs = std::filesystem;

CollectorSink::CollectorSink(Options options) : options(std::move(options)) {
    Load();
}

fs::path CollectorSink::StaleFile() const {
    return fs::path(options.queueFile.string() + ".sent");
}

void CollectorSink::Load() {
    std::ifstream staleIn(StaleFile());
    std::size_t skip = 0;
    if (!(staleIn >> skip)) skip = 0;
    std::ifstream in(options.queueFile, std::ios::binary);
    std::string line;
    for (std::size_t n = 0; std::getline(in, line); ++n)
        if (n >= skip && !line.empty()) queue.push_back(line);
    stale = 0;
    if (queue.size() > options.maxQueued) queue.erase(queue.begin(), queue.end() - options.maxQueued);
    Compact();
}

void CollectorSink::Write(const AnalyticsEvent& event) {
    queue.push_back(ToJson(event, true));
    std::error_code ignored;
    fs::create_directories(options.queueFile.parent_path(), ignored);
    std::ofstream(options.queueFile, std::ios::binary | std::ios::app) << queue.back() << '\n';
    // The batch in flight is the oldest; the queue is trimmed once it is answered.
    if (!pending.pending()) Trim();
}

void CollectorSink::Trim() {
    if (queue.size() > options.maxQueued) Forget(queue.size() - options.maxQueued);
}

void CollectorSink::Forget(std::size_t count) {
    count = std::min(count, queue.size());
    queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(count));
    stale += count;
    if (queue.empty() || stale >= options.maxQueued / 10)
        Compact();
    else
        SaveStale();
}

// Written over in place at a fixed width: truncating a file on every event would make the file
// system flush it each time.
void CollectorSink::SaveStale() {
    char text[24];
    std::snprintf(text, sizeof text, "%20zu\n", stale);
    std::fstream out(StaleFile(), std::ios::in | std::ios::out | std::ios::binary);
    if (!out) out.open(StaleFile(), std::ios::out | std::ios::binary);
    out.write(text, 21);
}

// Writes the queue anew without its stale lines: to a temporary file, then renamed over it.
void CollectorSink::Compact() {
    std::error_code ignored;
    stale = 0;
    if (queue.empty()) {
        fs::remove(options.queueFile, ignored);
        fs::remove(StaleFile(), ignored);
        return;
    }
    fs::path temporary = options.queueFile.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        for (const std::string& line : queue) out << line << '\n';
        if (!out.flush()) return;
    }
    fs::rename(temporary, options.queueFile, ignored);
    fs::remove(StaleFile(), ignored);
}

void CollectorSink::Poll() {
    if (queue.empty() || pending.pending()) return;
    double wait = nextSendAt - Time::realtimeSinceStartup;
    if (wait > 0)
        Engine::WakeWithin(wait);  // a resting game still sends when the time comes
    else
        Send();
}

void CollectorSink::Send() {
    std::string body = "{\"events\":[";
    std::size_t count = 0;
    for (const std::string& line : queue) {
        bool full =
            count == options.batchEvents || (count > 0 && body.size() + line.size() + 3 > options.batchBytes);
        if (full) break;
        if (count++ > 0) body += ',';
        body += line;
    }
    body += "]}";
    HttpRequest request{.method = HttpRequest::Method::Post,
                        .url = options.url,
                        .headers = {{"Content-Type", "application/json"}, {"x-api-key", options.apiKey}},
                        .body = std::move(body),
                        .timeoutSeconds = 15};
    pending = Http::client().Send(std::move(request),
                                  [this, count](const HttpResponse& response) { Answered(response, count); });
}

void CollectorSink::Answered(const HttpResponse& response, std::size_t count) {
    bool taken = response.ok() || response.status == 400 || response.status == 413;
    if (taken) Forget(count);
    Trim();
    if (taken) {
        failures = 0;
        nextSendAt =
            Time::realtimeSinceStartup + (queue.size() >= options.batchEvents ? 0 : options.sendInterval);
        return;
    }
    ++failures;
    nextSendAt = Time::realtimeSinceStartup + static_cast<double>(1 << std::min(failures - 1, 6));
}
