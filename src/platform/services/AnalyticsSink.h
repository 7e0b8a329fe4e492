#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// One analytics event as a service receives it.
struct AnalyticsEvent {
    std::string time{};  // ISO-8601 in universal time, to the millisecond: "2026-12-23T10:49:16.123Z"
    std::string name{};
    nlohmann::json params = nlohmann::json::object();
    std::string player{};  // the player's analytics id; "Unknown" until there is one
};

// The event as one line of JSON, in this order: {"t":…,"event":…,"params":{…}} and, when asked
// for, "player". Text that is not UTF-8 is replaced, never an error.
inline std::string ToJson(const AnalyticsEvent& event, bool withPlayer) {
    auto text = [](const nlohmann::json& value) {
        return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    std::string line =
        "{\"t\":" + text(event.time) + ",\"event\":" + text(event.name) + ",\"params\":" + text(event.params);
    if (withPlayer) line += ",\"player\":" + text(event.player);
    return line + "}";
}

// Where one analytics service's events go. Write is called on the main thread and must not wait on
// the network; Poll, once per frame, moves on any sending in the background.
class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual void Write(const AnalyticsEvent& event) = 0;
    virtual void Poll() {}
    // Events written but not yet delivered.
    virtual std::size_t Unsent() const { return 0; }
};

// The test double: keeps every event written and counts the polls that would send them.
class RecordingSink : public AnalyticsSink {
public:
    void Write(const AnalyticsEvent& event) override { events.push_back(event); }
    void Poll() override { ++polls; }
    std::vector<AnalyticsEvent> events;
    int polls = 0;
};
