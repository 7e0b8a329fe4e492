#include <sys/wait.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace {

// Runs the game executable on a data folder; returns its exit code and what it printed.
int RunGame(const std::string& dataDir, const std::string& args, std::string& out) {
    std::string command =
        std::string(QUORLIN_BINARY_DIR) + "/quorlin --data-dir " + dataDir + " " + args + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    out.clear();
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    return WEXITSTATUS(pclose(pipe));
}

nlohmann::json Prefs(const std::string& dataDir) {
    std::string out;
    EXPECT_EQ(RunGame(dataDir, "--dump-prefs", out), 0);
    return nlohmann::json::parse(out);
}

int Coins(const nlohmann::json& prefs) {
    auto inventory = nlohmann::json::parse(prefs.value("pf_inventory", std::string("{}")));
    return inventory.value("coins", 0);
}

TEST(PlayThrough, FiveLevelsFromAFreshStartAreKeptOnTheDevice) {
    std::string fresh = std::string(QUORLIN_BINARY_DIR) + "/test-data/play-fresh";
    std::string played = std::string(QUORLIN_BINARY_DIR) + "/test-data/play-five";
    std::filesystem::remove_all(fresh);
    std::filesystem::remove_all(played);
    std::string out;
    ASSERT_EQ(RunGame(fresh, "--headless --frames 600", out), 0);
    ASSERT_EQ(RunGame(played, "--headless --seed 3 --autoplay 5 --stats", out), 0) << out;
    int wins = 0, lines = 0;
    for (size_t start = 0, end; (end = out.find('\n', start)) != std::string::npos; start = end + 1) {
        auto line = nlohmann::json::parse(out.substr(start, end - start));
        ++lines;
        if (line.contains("result")) wins += line["result"] == "win";
        if (lines == 6) {
            EXPECT_TRUE(line.contains("frame_us_p50"));
            EXPECT_GT(line["peak_rss_mb"].get<double>(), 0);
        }
    }
    EXPECT_EQ(lines, 6);  // five levels and the figures
    ASSERT_EQ(wins, 5) << out;
    nlohmann::json after = Prefs(played);
    EXPECT_EQ(after["pf_current_level"], "6");
    EXPECT_EQ(Coins(after) - Coins(Prefs(fresh)), 5 * 50);  // five first clears
    // Next into level 4 opened its level-start popup, where the bomb was explained and one given.
    EXPECT_EQ(after["pf_explained_boosters"], R"(["bombs"])");
    EXPECT_EQ(nlohmann::json::parse(after.value("pf_inventory", "{}")).value("bombs", 0), 1);

    // Back the next day, the player starts on the map: its Play opens the level-start popup first.
    ASSERT_EQ(RunGame(played, "--headless --seed 3 --autoplay 1", out), 0) << out;
    auto line = nlohmann::json::parse(out, nullptr, false);
    EXPECT_TRUE(line.is_object() && line.value("level", 0) == 6 && line.value("result", "") == "win") << out;
    EXPECT_EQ(Prefs(played)["pf_current_level"], "7");
    EXPECT_EQ(Prefs(played)["pf_explained_boosters"], R"(["bombs","rainbow"])");  // level 6's, on the map
}

// After level 10 the rating prompt comes before the next level; the built-in player answers it
// "later" as a player would, the answer is kept, and the play goes on.
TEST(PlayThrough, TheRatingPromptAfterLevelTenIsAnsweredAndPlayGoesOn) {
    std::string played = std::string(QUORLIN_BINARY_DIR) + "/test-data/play-twelve";
    std::filesystem::remove_all(played);
    std::string out;
    ASSERT_EQ(RunGame(played, "--headless --seed 3 --autoplay 12", out), 0) << out;
    int levels = 0;
    for (size_t start = 0, end; (end = out.find('\n', start)) != std::string::npos; start = end + 1)
        levels += nlohmann::json::parse(out.substr(start, end - start)).contains("result");
    EXPECT_EQ(levels, 12);
    EXPECT_NE(Prefs(played).value("pf_RateItTime", "0"), "0");  // "later": asked again in 7 days
}

}  // namespace
