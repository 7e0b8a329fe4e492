#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "EngineFixture.h"
#include "platform/engine/Resources.h"
#include "app/SyncAssistant.h"
#include "utils/ProjectParameters.h"

namespace {

using nlohmann::json;

// The response handler on its own: the record arrives as the gateway hands it over.
class SyncRecordTest : public EngineTest {
protected:
    ProjectParameters* parameters =
        GameObject::Create("ProjectParameters")->AddComponent<ProjectParameters>();
    GameContext game;
    SyncAssistant* sync = GameObject::Create("SyncAssistant")->AddComponent<SyncAssistant>(game);
    std::string appVersion = Application::version;

    void TearDown() override { Application::version = appVersion; }

    void Receive(const json& item) { sync->OnVersionRecord("", json{{"Item", item}}.dump()); }
    static std::vector<PieceReward> Rewards(std::initializer_list<PieceReward> list) { return list; }
};

TEST(SyncVersionNumber, TheDigitsJoined) {
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"1.2.3", 123},
        {"1.10.0", 1100},
        {"1.2", 12},
        {"20", 20},
        {"", std::nullopt},
        {"1.a", std::nullopt},
        {"-1.0", std::nullopt},
        {" 1.0", std::nullopt},
        {"99999999999", std::nullopt},
    };
    for (auto [text, number] : cases) EXPECT_EQ(SyncAssistant::VersionNumber(text), number) << text;
}

TEST_F(SyncRecordTest, AnUpdateIsAskedOnlyOfAnOlderApp) {
    struct Case {
        const char *app, *server;
        bool update;
    };
    const Case cases[] = {
        {"1.2.3", "1.2.4", true},  {"1.2.3", "1.2.3", false}, {"1.2.0", "1.2", false},
        {"1.9.9", "1.10.0", true}, {"1.2.3", "beta", false},  {"dev", "1.0.0", false},
    };
    for (const Case& c : cases) {
        Application::version = c.app;
        sync->SetNeedtoUpdate(false);
        Receive({{"Version", c.server}});
        EXPECT_EQ(sync->NeedtoUpdate(), c.update) << c.app << " against " << c.server;
    }
}

TEST_F(SyncRecordTest, TheTermsVersionLosesItsDots) {
    Receive({{"Terms", "2.1"}});
    EXPECT_EQ(sync->TermsVersion(), 21);
    Receive({{"Terms", "next"}});
    Receive({{"Terms", 3}});  // every member is a string; anything else counts as absent
    EXPECT_EQ(sync->TermsVersion(), 21);
}

TEST_F(SyncRecordTest, ARewardTextWithOnlyHourlyChangesOnlyTheHourlyList) {
    parameters->dailyRewards = Rewards({{"coins", 10}, {"hint", 1}});
    parameters->hourlyRewards = Rewards({{"coins", 20}, {"redo", 1}, {"shuffle", 1}});
    parameters->tournamentRewards = Rewards({{"coins", 100}});
    json reward = {{"version", "winter"},
                   {"hourly", {{{"id", "hint"}, {"num", 2}}, {{"id", "coins"}, {"num", 50}}}}};
    Receive({{"Reward", reward.dump()}});
    EXPECT_EQ(parameters->hourlyRewards, Rewards({{"hint", 2}, {"coins", 50}, {"shuffle", 1}}));
    EXPECT_EQ(parameters->dailyRewards, Rewards({{"coins", 10}, {"hint", 1}}));
    EXPECT_EQ(parameters->tournamentRewards, Rewards({{"coins", 100}}));

    // A longer table than the list fills the list and no more; broken entries change nothing.
    sync->UpdateRewardsData(
        R"({"daily":[{"id":"redo","num":3},"junk",{"id":"time","num":4},{"id":"x","num":9}]})");
    EXPECT_EQ(parameters->dailyRewards, Rewards({{"redo", 3}, {"hint", 1}}));
    for (const char* unusable : {"", "[1]", "{\"daily\":", "{\"daily\":{\"id\":\"x\"}}"})
        sync->UpdateRewardsData(unusable);
    EXPECT_EQ(parameters->dailyRewards, Rewards({{"redo", 3}, {"hint", 1}}));

    // Counts a doubling would overflow, or that would take items away, stay within bounds.
    sync->UpdateRewardsData(R"({"daily":[{"id":"coins","num":2147483647},{"id":"hint","num":-2147483648}]})");
    EXPECT_EQ(parameters->dailyRewards, Rewards({{"coins", PieceReward::maxCount}, {"hint", 0}}));
    EXPECT_GT(std::numeric_limits<int>::max() / 2, PieceReward::maxCount);
}

TEST_F(SyncRecordTest, TheRemoteSettingsReplaceTheScenesNumbers) {
    Receive({{"Config",
              R"({"ct_wait_time_reward_ads":45,"ct_count_interstitial":4.0,"ct_block_interstitial_level":6,
                          "on_move_video":5,"on_move_extra":"7","unknown":1})"}});
    EXPECT_EQ(parameters->wait_time_reward_ads, 45);
    EXPECT_EQ(parameters->count_interstitial, 4);
    EXPECT_EQ(parameters->block_interstitial_level, 6);
    EXPECT_EQ(parameters->on_move_video, 5);
    EXPECT_EQ(parameters->on_move_extra, 0) << "not a number: the scene's value stays";
    Receive({{"Config", "[45]"}});
    EXPECT_EQ(parameters->wait_time_reward_ads, 45);
}

TEST_F(SyncRecordTest, AnswersWithoutARecordChangeNothing) {
    Application::version = "1.0.0";
    const json item = {{"Version", "9.0.0"}, {"Terms", "3.0"}, {"Config", R"({"on_move_video":9})"}};
    const std::pair<std::string, std::string> answers[] = {
        {"HTTP 403", ""},
        {"timed out", json{{"Item", item}}.dump()},
        {"", ""},
        {"", "<html>not json</html>"},
        {"", "{}"},
        {"", json{{"Items", {item}}}.dump()},
        {"", json{{"Item", item.dump()}}.dump()},
    };
    for (auto& [error, data] : answers) sync->OnVersionRecord(error, data);
    EXPECT_FALSE(sync->NeedtoUpdate());
    EXPECT_EQ(sync->TermsVersion(), 0);
    EXPECT_EQ(parameters->on_move_video, 3);
}

}  // namespace
