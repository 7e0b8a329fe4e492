#include <set>

#include "EngineFixture.h"
#include "platform/engine/Resources.h"
#include "app/SyncAssistant.h"
#include "rewards/RewardTables.h"
#include "themes/ThemeAssistant.h"
#include "utils/ProjectParameters.h"

namespace {

class RewardTablesTest : public EngineTest {
protected:
    ProjectParameters* parameters =
        GameObject::Create("ProjectParameters")->AddComponent<ProjectParameters>();
};

// Every shipped entry names an item the reward popup can show, and every background row a background.
TEST_F(RewardTablesTest, TheShippedTablesFillEveryListWithItemsTheGameKnows) {
    RewardTables::LoadShipped(*parameters);
    const std::set<std::string> items = {"coins", "redo", "hint", "shuffle", "time"};
    ASSERT_EQ(parameters->dailyRewards.size(), 8u);  // one per segment of the wheel
    ASSERT_EQ(parameters->weekRewards.size(), 7u);   // one per day of the calendar
    EXPECT_FALSE(parameters->hourlyRewards.empty());
    for (const PieceReward& piece : parameters->dailyRewards) {
        EXPECT_TRUE(items.contains(piece.id)) << piece.id;
        EXPECT_GT(piece.count, 0);
    }
    for (const BundleReward& day : parameters->weekRewards) {
        ASSERT_FALSE(day.bundle.empty());
        for (const PieceReward& piece : day.bundle) EXPECT_TRUE(items.contains(piece.id)) << piece.id;
    }
    int before = 1;
    for (const BGReward& row : parameters->bgRewards) {
        EXPECT_NE(ThemeAssistant::BGByName(row.themebg), ThemeAssistant::ThemeBG::Default) << row.themebg;
        EXPECT_GT(row.level, before) << row.themebg;  // none at level 1, none twice at one level
        before = row.level;
    }
    EXPECT_EQ(parameters->bgRewards.size(), 9u);
}

TEST_F(RewardTablesTest, BrokenTextKeepsTheListsAndBrokenEntriesAreLeftOut) {
    RewardTables::LoadShipped(*parameters);
    auto daily = parameters->dailyRewards;
    for (const char* text : {"", "not json", "[1,2]", R"({"daily": "coins"})"}) {
        RewardTables::Apply(*parameters, text);
        EXPECT_EQ(parameters->dailyRewards, daily) << text;
        EXPECT_EQ(parameters->weekRewards.size(), 7u) << text;
    }
    RewardTables::Apply(*parameters, R"({"daily": [{"id": "hint", "num": 2}, {"id": "", "num": 1},
                                                  {"num": 5}, {"id": "coins", "num": "x"}, 7],
                                        "week": [[{"id": "coins", "num": 10}], "day"]})");
    EXPECT_EQ(parameters->dailyRewards, (std::vector<PieceReward>{{"hint", 2}}));
    ASSERT_EQ(parameters->weekRewards.size(), 1u);
    EXPECT_EQ(parameters->weekRewards[0].bundle, (std::vector<PieceReward>{{"coins", 10}}));
}

// The remote table changes the shipped entries in place; the lists keep their lengths.
TEST_F(RewardTablesTest, TheRemoteRewardTableReplacesTheShippedEntries) {
    RewardTables::LoadShipped(*parameters);
    auto shipped = parameters->dailyRewards;
    GameContext game;
    GameObject::Create("SyncAssistant")
        ->AddComponent<SyncAssistant>(game)
        ->UpdateRewardsData(
            R"({"version": "winter", "daily": [{"id": "shuffle", "num": 4}, {"id": "coins", "num": 500}]})");
    ASSERT_EQ(parameters->dailyRewards.size(), shipped.size());
    EXPECT_EQ(parameters->dailyRewards[0], (PieceReward{"shuffle", 4}));
    EXPECT_EQ(parameters->dailyRewards[1], (PieceReward{"coins", 500}));
    EXPECT_EQ(parameters->dailyRewards[2], shipped[2]);
}

}  // namespace
