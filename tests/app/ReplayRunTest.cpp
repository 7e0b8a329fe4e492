#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TempFolder.h"

namespace {

using nlohmann::json;

// A player's first minute, as a record of window pixels in the default 540 × 960 window: the
// game starts on level 1 by itself, a 3 × 3 board with its tutorial; the three tiles the tutorial
// points at, its "Got it", the six tiles left, then "Next" on the win page.
const std::string levelOne = R"({"frame":161,"tap":[215,452]}
{"frame":192,"tap":[270,397]}
{"frame":220,"tap":[325,452]}
{"frame":360,"tap":[270,607]}
{"frame":400,"tap":[215,342]}
{"frame":430,"tap":[270,342]}
{"frame":460,"tap":[325,342]}
{"frame":490,"tap":[215,397]}
{"frame":520,"tap":[325,397]}
{"frame":550,"tap":[270,452]}
)";
const std::string next = R"({"frame":760,"tap":[370,622]}
)";
const std::string gear = "[495,45]";

class ReplayRun : public testing::Test {
protected:
    TempFolder folder;

    // Replays the record on a fresh profile with --trace; the trace's lines.
    std::vector<json> Replay(const std::string& record, const std::string& more = "") {
        folder.Write("run.jsonl", record);
        return ReplayFile((folder / "run.jsonl").string(), more);
    }
    // Replays a record file on a fresh profile with --trace; the trace's lines.
    std::vector<json> ReplayFile(const std::string& path, const std::string& more = "") {
        return Run("--headless --trace --replay " + path + " " + more);
    }
    // The JSON lines the game prints when run with the arguments; it must exit with 0.
    static std::vector<json> Run(const std::string& arguments) {
        std::string command = std::string(QUORLIN_BINARY_DIR) + "/quorlin " + arguments + " 2>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        std::vector<json> lines;
        if (!pipe) return lines;
        char buffer[4096];
        while (fgets(buffer, sizeof buffer, pipe)) lines.push_back(json::parse(buffer));
        EXPECT_EQ(WEXITSTATUS(pclose(pipe)), 0);
        return lines;
    }
    // The pages shown from the given frame on, in order.
    static std::vector<std::string> PagesFrom(const std::vector<json>& trace, int frame) {
        std::vector<std::string> pages;
        for (const json& line : trace)
            if (line.contains("page") && line["frame"] >= frame) pages.push_back(line["page"]);
        return pages;
    }
    static bool Has(const std::vector<json>& trace, const json& wanted) {
        for (json line : trace) {
            line.erase("frame");
            if (line == wanted) return true;
        }
        return false;
    }
};

TEST_F(ReplayRun, EscapeOnATutorialLevelLeavesThePlayerInTheLevel) {
    // Escape while the tutorial's first step waits for its tiles.
    std::vector<json> trace = Replay("{\"seed\":1}\n{\"frame\":130,\"key\":\"Escape\"}\n" + levelOne +
                                     "{\"frame\":700,\"end\":true}\n");
    ASSERT_TRUE(Has(trace, {{"page", "Tutorial"}}));
    EXPECT_EQ(PagesFrom(trace, 130), (std::vector<std::string>{"Field", "YouWin"}));  // never "Loading"
    EXPECT_TRUE(Has(trace, {{"level", 1}, {"result", "win"}}));
}

// After a tutorial level, the next level's settings answer the key and the gear; its record replays
// to the same trace.
TEST_F(ReplayRun, AfterATutorialLevelTheNextLevelPausesAndOpensItsSettings) {
    std::string record = "{\"seed\":2}\n" + levelOne + next +
                         "{\"frame\":940,\"key\":\"Escape\"}\n"
                         "{\"frame\":1000,\"key\":\"Escape\"}\n"
                         "{\"frame\":1060,\"tap\":" +
                         gear + "}\n{\"frame\":1100,\"end\":true}\n";
    std::vector<json> trace = Replay(record, "--record " + (folder / "again.jsonl").string());
    ASSERT_TRUE(Has(trace, {{"level", 2}, {"start", true}}));
    EXPECT_EQ(PagesFrom(trace, 900), (std::vector<std::string>{"SettingsInGame", "Field", "SettingInGame"}));

    std::string again = folder.Read("again.jsonl");
    EXPECT_EQ(json::parse(again.substr(0, again.find('\n')))["seed"], 2);
    EXPECT_EQ(Replay(again), trace);
}

// A record without an end line plays its last input and a second more; one with an end line runs
// to it whatever --frames says.
TEST_F(ReplayRun, AReplayPlaysItsLastInput) {
    std::string record = "{\"seed\":2}\n" + levelOne + next + "{\"frame\":940,\"key\":\"Escape\"}\n";
    EXPECT_EQ(PagesFrom(Replay(record), 900), std::vector<std::string>{"SettingsInGame"});
    EXPECT_EQ(PagesFrom(Replay(record + "{\"frame\":1000,\"end\":true}\n", "--frames 900"), 900),
              std::vector<std::string>{"SettingsInGame"});
}

// The built-in player's run with --record is a record of its taps: its replay plays the same run.
TEST_F(ReplayRun, TheBuiltInPlayersRecordReplaysItsRun) {
    const std::string record = (folder / "auto.jsonl").string(), data = (folder / "data").string();
    std::filesystem::create_directories(data);
    std::vector<json> played = Run("--headless --trace --data-dir " + data + " --seed 5 --autoplay 3 " +
                                   "--autoplay-pace 0.5 --ads ok --record " + record);
    std::erase_if(played, [](const json& line) { return !line.contains("frame"); });  // its outcomes
    ASSERT_TRUE(Has(played, {{"level", 3}, {"result", "win"}}));
    EXPECT_EQ(ReplayFile(record), played);
}

// A new player's first half hour of game time on the sandbox ad network, recorded from the
// built-in player at a person's pace (tests/data/first_half_hour.jsonl: re-record it when the pages
// move, with quorlin --headless --data-dir EMPTY --seed 34 --autoplay 500 --autoplay-pace 2.5
// --frames 108000 --ads ok --record FILE). It meets no interstitial before level 10 or in its first
// 15 minutes, none right after a loss, and then at most one every three level starts.
TEST_F(ReplayRun, ANewPlayersFirstHalfHourMeetsNoInterstitialBeforeLevelTen) {
    const std::string record = std::string(QUORLIN_SOURCE_DIR) + "/tests/data/first_half_hour.jsonl";
    std::vector<json> trace = ReplayFile(record);
    ASSERT_FALSE(trace.empty());
    constexpr int halfHour = 30 * 60 * 60, firstMinutes = 15 * 60 * 60;  // frames at 60 a second
    int level = 0, highest = 0, startsSinceAd = 3, interstitials = 0, videos = 0, lastFrame = 0;
    std::string lastResult;
    for (size_t i = 0; i < trace.size(); ++i) {
        const json& line = trace[i];
        lastFrame = line["frame"];
        if (line.contains("start")) {
            level = line["level"];
            highest = std::max(highest, level);
            ++startsSinceAd;
        }
        if (line.contains("result")) lastResult = line["result"];
        if (!line.contains("ad")) continue;
        if (line["ad"] == "rewarded") {
            ++videos;
            continue;
        }
        ++interstitials;
        // It comes as a level starts: the next start is the level it stands before.
        int before = 0;
        for (size_t j = i + 1; j < trace.size() && !before; ++j)
            if (trace[j].contains("start")) before = trace[j]["level"];
        SCOPED_TRACE(line.dump());
        EXPECT_GE(before, 10);
        EXPECT_GE(line["frame"].get<int>(), firstMinutes);
        EXPECT_NE(lastResult, "lose");
        EXPECT_GE(startsSinceAd, 3);
        startsSinceAd = 0;
    }
    std::ifstream file(record);
    std::string line, last;
    while (std::getline(file, line)) last = line;
    EXPECT_EQ(json::parse(last), (json{{"frame", halfHour}, {"end", true}}));  // a half hour is played
    EXPECT_GE(lastFrame, halfHour - 3 * 60 * 60);                            // to its last minutes
    EXPECT_GE(highest, 12);                // and well past level 10, so the rule was put to the test
    EXPECT_GE(interstitials, 1);           // the sandbox answered: the ads were on
    EXPECT_GE(videos, 1);
}

}  // namespace
