#pragma once
#include <cstdint>
#include <filesystem>

#include "platform/services/AnalyticsSink.h"

// An analytics service on the desktop: one JSON line per event,
// {"t":ISO-8601,"event":NAME,"params":{...}}, appended to a file in the data folder. Past maxBytes
// the file becomes NAME.1 (and NAME.1 becomes NAME.2), so at most two older generations are kept.
// A file that cannot be written loses its events silently.
class JsonLinesSink : public AnalyticsSink {
public:
    static constexpr std::uintmax_t defaultMaxBytes = 1024 * 1024;

    explicit JsonLinesSink(std::filesystem::path file, std::uintmax_t maxBytes = defaultMaxBytes)
        : file(std::move(file)), maxBytes(maxBytes) {}

    void Write(const AnalyticsEvent& event) override;
    const std::filesystem::path& path() const { return file; }

private:
    void Rotate();
    std::filesystem::path file;
    std::uintmax_t maxBytes;
};
