/*
 * Checks the rules UserProfile applies to its own data in memory: inventory, stars, play counts,
 * themes, stages, terms and reward draws. Most tests use a bare profile, but reward draws also
 * depend on the table sizes in ProjectParameters, and agreeing to terms depends on a hook in
 * ProfileLinks. Draws remember their indexes in got_rewards, so each result depends on the draws
 * before it.
 */
#include <algorithm>
#include <set>

#include "EngineFixture.h"
#include "platform/engine/Random.h"
#include "profile/ProfileLinks.h"
#include "profile/UserProfile.h"
#include "utils/ProjectParameters.h"

namespace {

using UserProfileTest = EngineTest;

TEST_F(UserProfileTest, InventoryIndexerCreatesAbsentKeysAtZero) {
    UserProfile profile;
    EXPECT_EQ(profile["coins"], 0);
    // The read above inserted the key, so merely looking at an item changes the map.
    EXPECT_TRUE(profile.inventory.contains("coins"));
    profile["coins"] += 30;
    profile["hint"] = -2;  // callers check before spending; the profile does not
    EXPECT_EQ(profile.inventory, (std::map<std::string, int>{{"coins", 30}, {"hint", -2}}));
}

TEST_F(UserProfileTest, StarsPlayCountsAndThemes) {
    UserProfile profile;
    EXPECT_EQ(profile.GetStars(3), 0);
    profile.SetStars(3, 2);
    profile.SetStars(4, 3);
    profile.SetStars(3, 1);  // stored as given
    EXPECT_EQ(profile.GetStars(3), 1);
    // Setting replaces: level 3 now counts 1 and level 4 counts 3, which makes 4.
    EXPECT_EQ(profile.GetAllStars(), 4);

    EXPECT_EQ(profile.GetDidPlayCount(7), 0);
    profile.SetDidPlayCount(7, 1);
    // Unlike SetStars, this adds to the count, so two calls with 1 give 2.
    profile.SetDidPlayCount(7, 1);
    EXPECT_EQ(profile.GetDidPlayCount(7), 2);

    EXPECT_FALSE(profile.IsThemeBG("Forest"));
    profile.SetThemeBG("Forest");
    // A theme that is already owned is not listed twice.
    profile.SetThemeBG("Forest");
    profile.SetThemeTile("Fruit");
    EXPECT_TRUE(profile.IsThemeBG("Forest"));
    EXPECT_FALSE(profile.IsThemeTile("Forest"));
    EXPECT_TRUE(profile.IsThemeTile("Fruit"));
    EXPECT_EQ(profile.inventory_theme, (std::map<std::string, std::vector<std::string>>{
                                           {"theme_bg", {"Forest"}}, {"theme_tile", {"Fruit"}}}));
}

TEST_F(UserProfileTest, CurrentStageHasFortyLevels) {
    UserProfile profile;
    // The values fit (level - 1) / 40 in whole numbers: level 40 gives 39 / 40 = 0 and level 41
    // gives 40 / 40 = 1.
    for (auto [level, stage] : std::vector<std::pair<int, int>>{{1, 0}, {40, 0}, {41, 1}, {80, 1}, {81, 2}}) {
        profile.current_level = level;
        EXPECT_EQ(profile.CurrentStage(), stage) << level;
    }
}

TEST_F(UserProfileTest, AgreeTermsTakesTheAnnouncedVersion) {
    UserProfile profile;
    profile.agree_terms_version = 1;
    profile.AgreeTerms();  // no version announced yet
    EXPECT_EQ(profile.agree_terms_version, 1);
    // Until this hook supplies a version, agreeing leaves the stored one as it was.
    ProfileLinks::announcedTermsVersion = [] { return 3; };
    profile.AgreeTerms();
    EXPECT_EQ(profile.agree_terms_version, 3);
}

class RewardTargetTest : public EngineTest {
protected:
    ProjectParameters* parameters = GameObject::Create("p")->AddComponent<ProjectParameters>();
    UserProfile profile;
    void SetUp() override {
        // Only the table sizes matter here: they bound the indexes to 0..3 and 0..1.
        parameters->dailyRewards.resize(4);
        parameters->hourlyRewards.resize(2);
        // A fixed seed makes the draws repeat from run to run.
        Random::InitState(7);
    }
};

TEST_F(RewardTargetTest, EachIndexOncePerCycleThenANewCycle) {
    for (int cycle = 0; cycle < 3; ++cycle) {
        std::set<int> drawn;
        // The set swallows duplicates, so four draws fill it only if each index came once.
        for (int i = 0; i < 4; ++i) drawn.insert(profile.GetRewardTarget("daily"));
        EXPECT_EQ(drawn, (std::set<int>{0, 1, 2, 3})) << cycle;
        EXPECT_EQ(profile.got_rewards["daily"].size(), 4u);
    }
    profile.GetRewardTarget("daily");
    EXPECT_EQ(profile.got_rewards["daily"].size(), 1u);  // the fifth draw starts over

    // Hourly draws keep their own cycle, unaffected by the daily ones.
    std::set<int> hourly{profile.GetRewardTarget("hourly"), profile.GetRewardTarget("hourly")};
    EXPECT_EQ(hourly, (std::set<int>{0, 1}));
}

TEST_F(RewardTargetTest, ContinuesALoadedCycle) {
    // Only index 1 is left, so the result is certain whatever the random number.
    profile.got_rewards["daily"] = {2, 0, 3};
    EXPECT_EQ(profile.GetRewardTarget("daily"), 1);
}

TEST_F(RewardTargetTest, UnknownKeyOrEmptyTableGivesZeroAndRecordsNothing) {
    EXPECT_EQ(profile.GetRewardTarget("weekly"), 0);
    parameters->hourlyRewards.clear();
    EXPECT_EQ(profile.GetRewardTarget("hourly"), 0);
    // Not even an empty list may be created under the asked key.
    EXPECT_TRUE(profile.got_rewards.empty());
}

}  // namespace
