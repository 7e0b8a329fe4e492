#include "tools/levels/Validator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "content/CompressionHelper.h"

namespace {

using nlohmann::json;

// Level `number`: a 4 by 3 block on floor 0 and three tiles on floor 1, every colour dealt.
json GoodLevel(int number) {
    json slots = json::array();
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) slots.push_back({{"x", x + 2}, {"y", y + 3}, {"f", 0}, {"color_id", 0}});
    for (int x = 0; x < 3; ++x) slots.push_back({{"x", x + 2}, {"y", 3}, {"f", 1}, {"color_id", 0}});
    return {{"number", number}, {"width", 9},         {"height", 9},     {"floors", 2},
            {"color_count", 0}, {"tutorial", "NONE"}, {"limittime", 60}, {"slot", slots}};
}

json GoodEpisode(int episode) {
    json levels = json::array();
    for (int i = 1; i <= kLevelsPerEpisode; ++i)
        levels.push_back(GoodLevel(kLevelsPerEpisode * (episode - 1) + i));
    return {{"version", 1}, {"levels", levels}};
}

std::vector<Finding> CheckEpisode(const json& episode, std::optional<int> listed = 1) {
    std::vector<Finding> findings;
    ValidateEpisode(episode.dump(), 1, listed, findings);
    return findings;
}

TEST(ValidatorTest, AGoodEpisodeHasNoFindings) {
    EXPECT_TRUE(CheckEpisode(GoodEpisode(1)).empty());
}

TEST(ValidatorTest, EachBrokenLevelIsNamedWithItsRule) {
    struct Case {
        const char* what;
        std::function<void(json&)> breakIt;
        const char* rule;
        const char* mentions;
    };
    const Case cases[] = {
        {"two tiles at one place", [](json& l) { l["slot"].push_back(l["slot"][0]); }, Rule::kOnePerPlace,
         "(0,2, 3)"},
        {"x at the width", [](json& l) { l["slot"][0]["x"] = 9; }, Rule::kInsideBoard, "(0,9, 3)"},
        {"negative y", [](json& l) { l["slot"][0]["y"] = -2; }, Rule::kInsideBoard, "(0,2, -2)"},
        {"floor at floors", [](json& l) { l["slot"][0]["f"] = 2; }, Rule::kBelowFloors, "floors 2"},
        {"eight floors", [](json& l) { l["floors"] = 8; }, Rule::kFloors, "8"},
        {"no board", [](json& l) { l["width"] = 0; }, Rule::kBoardSize, "0 by 9"},
        {"width at the lowest int", [](json& l) { l["width"] = std::numeric_limits<int>::min(); },
         Rule::kBoardSize, "-2147483648 by 9"},
        {"height at the int limit", [](json& l) { l["height"] = std::numeric_limits<int>::max(); },
         Rule::kCameraFit, "up and down"},
        {"a tile short", [](json& l) { l["slot"].erase(l["slot"].size() - 1); }, Rule::kTileCount,
         "14 tiles"},
        {"no tiles", [](json& l) { l["slot"] = json::array(); }, Rule::kTileCount, "0 tiles"},
        {"two fixed of a colour",
         [](json& l) {
             l["slot"][0]["color_id"] = 1;
             l["slot"][1]["color_id"] = 1;
         },
         Rule::kFixedColourCount, "color_id 1"},
        {"a colour past the palette", [](json& l) { l["slot"][0]["color_id"] = 21; }, Rule::kColour,
         "color_id 21"},
        {"a negative colour", [](json& l) { l["slot"][0]["color_id"] = -3; }, Rule::kColour, "color_id -3"},
        {"wider than the camera",
         [](json& l) {
             l["width"] = 10;
             l["slot"][0]["x"] = 0;
         },
         Rule::kCameraFit, "across"},
        {"odd floor past the top", [](json& l) { l["slot"][12]["y"] = 8; }, Rule::kCameraFit, "up and down"},
        {"no time", [](json& l) { l["limittime"] = 0; }, Rule::kTimeLimit, "limittime is 0"},
        {"not an integer", [](json& l) { l["slot"][3]["x"] = "three"; }, Rule::kReadable, "\"x\""},
        {"a float", [](json& l) { l["height"] = 9.5; }, Rule::kReadable, "\"height\""},
        {"slot is no array", [](json& l) { l["slot"] = json::object(); }, Rule::kReadable, "\"slot\""},
        {"a tile without a floor", [](json& l) { l["slot"][0].erase("f"); }, Rule::kTileEntry,
         "tile entry 0"},
        {"a tile at x -1", [](json& l) { l["slot"][4]["x"] = -1; }, Rule::kTileEntry, "tile entry 4"},
        {"an unknown tutorial", [](json& l) { l["tutorial"] = "Hint"; }, Rule::kTutorial, "\"Hint\""},
        {"a number of another episode", [](json& l) { l["number"] = 21; }, Rule::kNumbering,
         "levels 1 to 20"},
    };
    for (const auto& c : cases) {
        json episode = GoodEpisode(1);
        c.breakIt(episode["levels"][4]);
        auto findings = CheckEpisode(episode);
        ASSERT_FALSE(findings.empty()) << c.what;
        bool named = false;
        for (const auto& finding : findings)
            named =
                named || (finding.rule == c.rule && finding.message.find(c.mentions) != std::string::npos);
        EXPECT_TRUE(named) << c.what << ": first finding " << FindingText(findings[0]);
        EXPECT_EQ(findings[0].episode, 1) << c.what;
    }
}

TEST(ValidatorTest, FindingsNameEpisodeLevelAndRule) {
    json episode = GoodEpisode(1);
    episode["levels"][6]["slot"][0]["x"] = 12;
    auto findings = CheckEpisode(episode);
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(FindingText(findings[0]),
              "ep_0001.json: level 7: [inside board] tile (0,12, 3) lies outside the 9 by 9 board");
    EXPECT_EQ(
        FindingText(findings[1]),
        "ep_0001.json: level 7: [camera fit] tile (0,12, 3) lies beyond the 9 cells the camera shows across");
}

TEST(ValidatorTest, EpisodeLevelsMustBeItsTwentyOnce) {
    json episode = GoodEpisode(1);
    episode["levels"][1]["number"] = 1;  // level 2 missing, level 1 twice
    auto findings = CheckEpisode(episode);
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(findings[0].level, 1);
    EXPECT_EQ(findings[1].level, 2);
    EXPECT_EQ(findings[1].message, "the level is missing from the episode");

    EXPECT_EQ(CheckEpisode(GoodEpisode(1), 2)[0].rule, Rule::kEpisodeVersion);
    EXPECT_EQ(CheckEpisode(json::array())[0].rule, Rule::kEpisodeFile);
    std::vector<Finding> packed;
    ValidateEpisode(Tarsel::Compress::CompressionHelper::ZipString(GoodEpisode(1).dump()), 1, 1, packed);
    ASSERT_EQ(packed.size(), 1u);
    EXPECT_NE(packed[0].message.find("compressed"), std::string::npos);
}

class FolderTest : public testing::Test {
protected:
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("quorlin-levels-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { std::filesystem::create_directories(folder); }
    void TearDown() override { std::filesystem::remove_all(folder); }
    void Write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }
};

TEST_F(FolderTest, VersionListAndEpisodeFilesMustAgree) {
    Write("ep_version.json", R"({"ep_0001": 1, "ep_0002": "1", "ep_0004": 3})");
    Write("ep_0001.json", GoodEpisode(1).dump());
    Write("ep_0003.json", GoodEpisode(3).dump());
    auto check = ValidateFolder(folder);
    std::vector<std::string> texts;
    for (const auto& finding : check.findings) texts.push_back(FindingText(finding));
    EXPECT_EQ(
        texts,
        (std::vector<std::string>{
            "ep_0002.json: [episode file] the episode is missing; the levels after it would be out of reach",
            "ep_0003.json: [version list] ep_version.json does not list the episode",
            "ep_0002.json: [version list] ep_version.json lists version 1 but no file ships with it",
            "ep_0004.json: [version list] ep_version.json lists version 3 but no file ships with it",
        }));
    EXPECT_EQ(check.episodes.size(), 2u);
}

TEST(LevelRecordTest, ReadsAsTheGameReads) {
    auto only = ReadLevelRecord(json{{"number", 12}});
    ASSERT_TRUE(only.level);
    EXPECT_EQ(only.level->width, 9);
    EXPECT_EQ(only.level->height, 9);
    EXPECT_EQ(only.level->floors, 1);
    EXPECT_EQ(only.level->limittime, 30);
    EXPECT_EQ(only.level->tutorial, TutorialType::NONE);
    EXPECT_TRUE(only.level->slots.empty());

    auto text = ReadLevelRecord(json::parse(R"({"number": "7", "floors": "3", "tutorial": "booster_hint",
        "slot": [{"x": "1", "y": 2, "f": 0, "color_id": "4"}, {"x": 1, "y": 2, "color_id": 2}]})"));
    ASSERT_TRUE(text.level);
    EXPECT_EQ(text.level->number, 7);
    EXPECT_EQ(text.level->floors, 3);
    EXPECT_EQ(text.level->tutorial, TutorialType::BOOSTER_HINT);
    ASSERT_EQ(text.level->slots.size(), 1u);
    EXPECT_EQ(text.level->slots[0].place, (TilePlace{0, 1, 2}));
    EXPECT_EQ(text.level->slots[0].color_id, 4);
    EXPECT_EQ(text.dropped.size(), 1u);

    EXPECT_EQ(ReadLevelRecord(json{{"tutorial", 4}}).level->tutorial, TutorialType::BOOSTER_SHUFFLE);
    EXPECT_EQ(PlaceText({2, 3, 4}), "(2,3, 4)");

    LevelRecord level = *text.level;
    auto again = ReadLevelRecord(WriteLevelRecord(level));
    ASSERT_TRUE(again.level);
    EXPECT_EQ(WriteLevelRecord(*again.level), WriteLevelRecord(level));
}

}  // namespace
