#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TempFolder.h"

namespace {

using nlohmann::json;

// A player's visit to the Room page after thirty levels, as a record of window pixels in the
// default 540 × 960 window: the daily bonus that greets a returning player is closed, the Room tab
// opened, and the living room's first three objects bought where their markers stand: the rug,
// then the window and the picture it opens (each once the one before has finished its restoration).
const std::string visit = R"({"seed":1}
{"frame":90,"tap":[500,176]}
{"frame":150,"tap":[162,900]}
{"frame":240,"tap":[270,648]}
{"frame":600,"tap":[136,232]}
{"frame":1200,"tap":[396,202]}
{"frame":1600,"end":true}
)";

struct Outcome {
    int status = -1;
    std::vector<std::string> lines;
};

Outcome Quorlin(const TempFolder& folder, const std::string& arguments) {
    const std::string command = "env -u QUORLIN_PREFS_KEY -u QUORLIN_SAFE_AREA " QUORLIN_BINARY_DIR
                                "/quorlin --headless --data-dir '" +
                                (folder / "data").string() + "' " + arguments + " 2>/dev/null";
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return outcome;
    std::array<char, 4096> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) outcome.lines.emplace_back(buffer.data());
    const int status = pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

json Prefs(const TempFolder& folder) {
    Outcome dump = Quorlin(folder, "--dump-prefs");
    if (dump.status != 0 || dump.lines.size() != 1) return json::object();
    return json::parse(dump.lines.front(), nullptr, false);
}

// What the trace says of the room: the rooms built and the quests bought, in order, frames left out.
std::vector<json> RoomLines(const Outcome& trace) {
    std::vector<json> lines;
    for (const std::string& text : trace.lines) {
        json line = json::parse(text, nullptr, false);
        if (!line.is_object() || !(line.contains("room") || line.contains("quest"))) continue;
        line.erase("frame");
        lines.push_back(line);
    }
    return lines;
}

TEST(DecorationRun, GemsOfThirtyLevelsBuyTheFirstObjectsOfTheLivingRoom) {
    TempFolder folder;
    Outcome autoplay = Quorlin(folder, "--seed 1 --autoplay 30");
    ASSERT_EQ(autoplay.status, 0);
    ASSERT_EQ(autoplay.lines.size(), 30u);
    int wins = 0;
    for (const std::string& line : autoplay.lines) wins += json::parse(line)["result"] == "win";
    json before = Prefs(folder);
    EXPECT_EQ(before["pf_deco_complete"], "{}");
    ASSERT_EQ(before["pf_user_gem"], std::to_string(wins)) << "a gem for every first clear";
    ASSERT_GE(wins, 6) << "the three objects cost 1, 2 and 3 gems";

    folder.Write("visit.jsonl", visit);
    Outcome replay = Quorlin(folder, "--trace --replay '" + (folder / "visit.jsonl").string() + "'");
    ASSERT_EQ(replay.status, 0);
    EXPECT_EQ(RoomLines(replay), (std::vector<json>{{{"room", "Room1"}},
                                                    {{"quest", 1000}, {"bought", true}},
                                                    {{"quest", 1001}, {"bought", true}},
                                                    {{"quest", 1002}, {"bought", true}}}));
    json after = Prefs(folder);
    EXPECT_EQ(json::parse(after["pf_deco_complete"].get<std::string>()),
              (json{{"1000", 0}, {"1001", 0}, {"1002", 0}}));
    EXPECT_EQ(after["pf_user_gem"], std::to_string(wins - 6));

    // The next start builds the living room again, and the same taps buy nothing more: what was
    // bought stays bought, and the markers that stood there are gone with their objects.
    Outcome again = Quorlin(folder, "--trace --replay '" + (folder / "visit.jsonl").string() + "'");
    ASSERT_EQ(again.status, 0);
    EXPECT_EQ(RoomLines(again), (std::vector<json>{{{"room", "Room1"}}}));
    EXPECT_EQ(Prefs(folder)["pf_deco_complete"], after["pf_deco_complete"]);
    EXPECT_EQ(Prefs(folder)["pf_user_gem"], after["pf_user_gem"]);
}

}  // namespace
