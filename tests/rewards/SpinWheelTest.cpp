#include <cmath>
#include <numeric>

#include "SceneFixture.h"
#include "BonusFixture.h"
#include "platform/engine/Time.h"
#include "rewards/BonusTab.h"
#include "rewards/SpinWheel.h"

namespace {

class Wheel : public BonusTest {
protected:
    SpinWheel* wheel() { return On<SpinWheel>("SpinWheel"); }
    // Every prize but target drawn already in this cycle: the next draw is target.
    void Leave(int target) {
        auto& given = profile().got_rewards["daily"];
        given.clear();
        for (int i = 0; i < static_cast<int>(parameters().dailyRewards.size()); ++i)
            if (i != target) given.push_back(i);
    }
    // Opens the wheel and waits for the stop button.
    void SpinUp() {
        Show("SpinWheel");
        ASSERT_TRUE(run.RunUntil([this] { return wheel()->stopButton->gameObject->activeSelf(); }, 5));
    }
    static float Resting(float angle) {
        float r = std::fmod(angle, 360.f);
        return r < 0 ? r + 360 : r;
    }
};

TEST_F(Wheel, ItComesToRestOnTheSegmentItPays) {
    const auto& prizes = parameters().dailyRewards;
    ASSERT_EQ(prizes.size(), 8u);
    for (int target = 0; target < 8; ++target) {
        SetLocal(2026, 3, 2 + target, 10, 0);
        Leave(target);
        SpinUp();
        int before = profile()[prizes[static_cast<size_t>(target)].id];
        wheel()->stopButton->Click();
        run.RunFrames(1);
        // Paid and dated at the tap, before the wheel slows down.
        EXPECT_EQ(profile()[prizes[static_cast<size_t>(target)].id],
                  before + prizes[static_cast<size_t>(target)].count);
        EXPECT_EQ(profile().next_spin, DateTime::Now().AddHours(12));
        ASSERT_TRUE(run.RunUntil([] { return Page() == "Reward"; }, 15)) << target;
        EXPECT_EQ(wheel()->target, target);
        EXPECT_NEAR(Resting(wheel()->WheelAngle()), 45.f * target, 1e-3) << target;
        EXPECT_EQ(BonusTab::currentReward.itemid, prizes[static_cast<size_t>(target)].id);
        Show("LevelList");
    }
}

TEST_F(Wheel, LeavingWhileItSlowsShowsThePrizeAndANewSpinWaitsTwelveHours) {
    NotificationAssistant::main->SetNotificationOn(true);
    Leave(2);
    SpinUp();
    int coins = profile()["coins"];
    wheel()->stopButton->Click();
    run.RunFrames(2);
    TestScene().pages->ShowPage("LevelList");
    EXPECT_EQ(profile()["coins"], coins + parameters().dailyRewards[2].count);
    // The prize it paid is told all the same.
    ASSERT_TRUE(run.RunUntil([] { return Page() == "Reward"; }, 3));
    EXPECT_EQ(BonusTab::currentReward.itemid, parameters().dailyRewards[2].id);
    EXPECT_EQ(ReminderIn(NotificationAssistant::NotiType::noti_hourly), 12 * 3600);
    NotificationAssistant::main->SetNotificationOn(false);
    Show("SpinWheel");
    EXPECT_TRUE(wheel()->nextSpinDaily->activeSelf());
    run.RunFor(3);
    EXPECT_FALSE(wheel()->stopButton->gameObject->activeSelf());
    // Left open, the wheel starts by itself once the spin is due, not at 09:00.
    clock->Advance(TimeSpan::FromSeconds(12 * 3600 + 1));
    ASSERT_TRUE(run.RunUntil([this] { return wheel()->stopButton->gameObject->activeSelf(); }, 5));
    EXPECT_FALSE(wheel()->nextSpinDaily->activeSelf());
}

// A table longer than the wheel draws only among the eight segments shown.
TEST_F(Wheel, ALongTableDrawsOnlyAmongTheSegmentsShown) {
    parameters().dailyRewards.push_back({"coins", 7000});
    parameters().dailyRewards.push_back({"coins", 9000});
    std::vector<int> seen;
    for (int spin = 0; spin < 12; ++spin) {
        SetLocal(2026, 3, 2 + spin, 10, 0);
        SpinUp();
        wheel()->stopButton->Click();
        run.RunFrames(1);
        seen.push_back(wheel()->target);
        Show("LevelList");
    }
    for (int target : seen) EXPECT_LT(target, 8);
    std::vector<int> firstCycle(seen.begin(), seen.begin() + 8);
    std::sort(firstCycle.begin(), firstCycle.end());
    std::vector<int> all(8);
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(firstCycle, all);  // each segment once per cycle
}

TEST_F(Wheel, AnEmptyTableShowsNoWheel) {
    parameters().dailyRewards.clear();
    Show("SpinWheel");
    run.RunFor(3);
    EXPECT_FALSE(wheel()->wheel->activeSelf());
    EXPECT_TRUE(wheel()->noWheel->activeSelf());
    EXPECT_FALSE(wheel()->stopButton->gameObject->activeSelf());
    EXPECT_EQ(profile().next_spin, DateTime());
}

// With the slowest settings the wheel waits a second, then takes one more to reach full speed.
TEST_F(Wheel, TheDefaultSpeedUpTakesOneSecond) {
    Show("LevelList");
    wheel()->maxspeed = 45;
    wheel()->accelate = 1;
    ASSERT_TRUE(run.RunUntil(Calm, 2));
    TestScene().pages->ShowPage("SpinWheel");
    double start = Time::time;
    ASSERT_TRUE(run.RunUntil([this] { return wheel()->stopButton->gameObject->activeSelf(); }, 5));
    EXPECT_NEAR(Time::time - start, 2, 0.1);
}

}  // namespace
