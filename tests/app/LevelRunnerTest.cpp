#include <cstdio>
#include <fstream>
#include <string>

#include "app/AutoPlayer.h"
#include "app/Scene.h"
#include "board/BoardFixture.h"
#include "utils/ContentAssistant.h"

namespace {

const std::string dataDir = std::string(QUORLIN_SOURCE_DIR) + "/tests/data/";

std::string WriteTemp(const std::string& name, const std::string& text) {
    std::string path = std::string(QUORLIN_BINARY_DIR) + "/" + name;
    std::ofstream(path) << text;
    return path;
}

// Runs the game executable; returns its exit code and what it printed.
int RunGame(const std::string& args, std::string& out) {
    // A data folder of the tests' own: never the player's.
    std::string command = std::string(QUORLIN_BINARY_DIR) + "/quorlin --data-dir " + QUORLIN_BINARY_DIR +
                          "/test-data-level-runner " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[512];
    out.clear();
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    int status = pclose(pipe);
    return WEXITSTATUS(status);
}

class LevelRunner : public BoardTest {};

TEST_F(LevelRunner, TheBuiltInPlayerWinsTheSmallLevel) {
    LevelFileRead read = ReadLevelFile(dataDir + "small_level.json", std::nullopt);
    ASSERT_TRUE(read.profile) << read.error;
    StartLevelFromProfile(*read.profile);
    AutoPlayer::Outcome result = AutoPlayer(run, *game, false).PlayLevel(60 * 60);
    EXPECT_TRUE(result.won);
    EXPECT_EQ(result.stars, 3);
    EXPECT_EQ(result.taps, 12);
    EXPECT_EQ(result.tilesLeft, 0);
}

TEST_F(LevelRunner, AnEpisodeFileGivesTheNumberedLevel) {
    LevelFileRead read = ReadLevelFile(dataDir + "small_episode.json", 3);
    ASSERT_TRUE(read.profile) << read.error;
    EXPECT_EQ(read.profile->level, 3);
    EXPECT_EQ(read.profile->floors, 3);
    EXPECT_EQ(ReadLevelFile(dataDir + "small_episode.json", std::nullopt).profile->level, 1);
    EXPECT_FALSE(ReadLevelFile(dataDir + "small_episode.json", 9).profile);
}

TEST(LevelFile, UnreadableFilesAreClearErrors) {
    const std::pair<const char*, const char*> cases[] = {
        {"not_json.json", "{\"number\": 1,"},
        {"bad_number.json", "{\"number\": \"one\"}"},
        {"bad_slot.json", "{\"number\": 1, \"slot\": 5}"},
        {"bad_levels.json", "{\"levels\": {}}"},
    };
    for (auto& [name, text] : cases) {
        LevelFileRead read = ReadLevelFile(WriteTemp(name, text), std::nullopt);
        EXPECT_FALSE(read.profile) << name;
        EXPECT_FALSE(read.error.empty()) << name;
    }
    EXPECT_FALSE(
        ReadLevelFile(std::string(QUORLIN_BINARY_DIR) + "/no_such_level.json", std::nullopt).profile);
}

// A level file is held to the rules of every level before it is played: a level that breaks one
// is an error naming the rule, whether the file holds the record or an episode.
TEST(LevelFile, ALevelThatBreaksARuleIsAnErrorNamingIt) {
    const std::pair<std::string, const char*> cases[] = {
        {R"("floors": 2147483647)", "[floors] floors is 2147483647"},
        {R"("floors": 8)", "[floors]"},
        {R"("width": 0)", "[board size] the board is 0 by 9"},
        {R"("height": -5)", "[board size] the board is 9 by -5"},
        {R"("width": -2147483648)", "[board size]"},
        {R"("slot": [{"x": 0, "y": 0, "f": 0}])", "[tile count] 1 tiles"},
        {R"("slot": [])", "[tile count] 0 tiles"},
        {R"("slot": [{"x": 4, "y": 4, "f": 2147483647}, {"x": 4, "y": 5, "f": 0}, {"x": 4, "y": 3, "f": 0}])",
         "[below floors]"},
        {R"("slot": [{"x": 4, "y": 4, "f": 0, "color_id": -2147483648}, {"x": 4, "y": 5, "f": 0},
                     {"x": 4, "y": 3, "f": 0}])",
         "[colour]"},
    };
    const std::string good = R"("number": 7, "slot": [{"x": 4, "y": 4, "f": 0}, {"x": 3, "y": 4, "f": 0},
                                                      {"x": 5, "y": 4, "f": 0}])";
    ASSERT_TRUE(ReadLevelFile(WriteTemp("good_rules.json", "{" + good + "}"), std::nullopt).profile);
    for (const auto& [change, rule] : cases) {
        // The change comes last, so its key is the one the reader keeps.
        std::string record = "{" + good + ", " + change + "}";
        for (const std::string& text : {record, R"({"levels": [)" + record + "]}"}) {
            LevelFileRead read = ReadLevelFile(WriteTemp("broken_rule.json", text), std::nullopt);
            EXPECT_FALSE(read.profile) << text;
            EXPECT_NE(read.error.find("level 7: " + std::string(rule)), std::string::npos) << read.error;
        }
    }
}

TEST(LevelCommand, AutoplayPrintsOneResultLineAndBadFilesExitWithTwo) {
    std::string out;
    EXPECT_EQ(RunGame("--headless --seed 5 --level " + dataDir + "small_level.json --autoplay", out), 0);
    EXPECT_EQ(out.rfind("{\"level\":1,\"result\":\"win\",\"taps\":12,\"frames\":", 0), 0u) << out;
    EXPECT_NE(out.find("\"tiles_left\":0,\"stars\":3,\"revives\":0}\n"), std::string::npos) << out;
    std::string again;
    RunGame("--headless --seed 5 --level " + dataDir + "small_level.json --autoplay", again);
    EXPECT_EQ(again, out) << "the same seed plays the same game";

    EXPECT_EQ(
        RunGame("--headless --level " + WriteTemp("bad_cmd.json", "{\"slot\": 3}") + " --autoplay", out), 2);
    EXPECT_NE(out.find("\"slot\" is not an array"), std::string::npos) << out;
    const std::string huge = WriteTemp("huge_floors.json", R"({"number": 3, "floors": 2147483647,
        "slot": [{"x": 4, "y": 4, "f": 0}, {"x": 3, "y": 4, "f": 0}, {"x": 5, "y": 4, "f": 0}]})");
    EXPECT_EQ(RunGame("--headless --level " + huge + " --autoplay", out), 2);
    EXPECT_NE(out.find("level 3: [floors]"), std::string::npos) << out;
}

}  // namespace

namespace {

class LevelSceneInGame : public EngineTest {};

TEST_F(LevelSceneInGame, TheBoardJoinsTheGamesSceneAndItsCamera) {
    BuildScene();
    EXPECT_EQ(GameCamera::cam, Camera::main);
    EXPECT_NE(ContentAssistant::main->GetTemplate("SlotEmpty0"), nullptr);
    EXPECT_NE(BoxAssistant::main, nullptr);
    EXPECT_EQ(BoxAssistant::main->box.size(), 7u);
}

}  // namespace
