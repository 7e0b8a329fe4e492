#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Loopback.h"

namespace {
using json = nlohmann::json;

const std::string key = "Zq0SL6mUbyEeVw8xHnJ3TfCk4pRd7aGiYo2Ms9Xu";

// A collector on loopback: the (time, name) of every event it was sent with the key.
class Collector {
public:
    Collector() {
        server.server.Post("/collect", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex);
            if (request.get_header_value("x-api-key") != key) {
                response.status = 401;
                return;
            }
            json batch = json::parse(request.body);
            for (const json& event : batch["events"]) {
                ++received[{event["t"], event["event"]}];
                players.insert(event["player"].get<std::string>());
            }
            response.set_content("{}", "application/json");
        });
        server.Start();
    }
    std::map<std::pair<std::string, std::string>, int> received;
    std::set<std::string> players;
    loopback::TestServer server;
    std::mutex mutex;
};

// The game played by its built-in player in its own process.
int RunGame(const std::string& dataDir, const std::string& args) {
    std::string command = "QUORLIN_API_KEY=" + key + " " + std::string(QUORLIN_BINARY_DIR) +
                          "/quorlin --headless --data-dir " + dataDir + " " + args + " >/dev/null 2>&1";
    return WEXITSTATUS(std::system(command.c_str()));
}

std::vector<json> Lines(const std::filesystem::path& file) {
    std::vector<json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
}

TEST(AnalyticsPlayThrough, ThreeLevelsReachTheCollectorOnceEachOnlyWithConsent) {
    for (bool consent : {true, false}) {
        SCOPED_TRACE(consent);
        std::string data =
            std::string(QUORLIN_BINARY_DIR) + "/test-data/analytics-" + (consent ? "yes" : "no");
        std::filesystem::remove_all(data);
        Collector collector;
        std::string args = "--seed 3 --autoplay 3 --collect-url " + collector.server.url("/");
        if (consent) args += " --consent yes";  // without it a run without a person answers no
        ASSERT_EQ(RunGame(data, args), 0);

        std::vector<json> events = Lines(data + "/analytics/events.jsonl");
        std::map<std::string, int> names;
        for (const json& e : events) ++names[e["event"]];
        EXPECT_EQ(names["GAME_STARTED"], 3);
        EXPECT_EQ(names["GAME_CLEAR"], 3);
        EXPECT_EQ(Lines(data + "/analytics/design.jsonl").size(), events.size());

        std::lock_guard lock(collector.mutex);
        if (!consent) {
            EXPECT_TRUE(collector.received.empty());
            EXPECT_FALSE(std::filesystem::exists(data + "/analytics/attribution.jsonl"));
            EXPECT_FALSE(std::filesystem::exists(data + "/analytics/collect_queue.jsonl"));
            continue;
        }
        std::map<std::pair<std::string, std::string>, int> expected;
        for (const json& e : events) ++expected[{e["t"], e["event"]}];
        EXPECT_EQ(collector.received, expected);  // every event, once
        ASSERT_EQ(collector.players.size(), 1u);
        EXPECT_EQ(collector.players.begin()->size(), 32u);
        // The same events for attribution, after the partner sharing record the player allowed, and
        // besides them the revenue of the ads shown.
        std::vector<json> attribution = Lines(data + "/analytics/attribution.jsonl");
        std::erase_if(attribution, [](const json& e) { return e["event"] == "ad_revenue"; });
        EXPECT_EQ(attribution.size(), events.size() + 1);
    }
}

}  // namespace
