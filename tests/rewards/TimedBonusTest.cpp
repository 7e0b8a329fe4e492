#include "SceneFixture.h"
#include "BonusFixture.h"
#include "platform/engine/Slider.h"
#include "platform/engine/Text.h"
#include "rewards/BonusNotice.h"
#include "rewards/BonusTab.h"
#include "rewards/FreeCoins.h"
#include "rewards/HourlyBonus.h"
#include "rewards/RewardBox.h"
#include "rewards/WeekBonus.h"
#include "screens/LocalizationAssistant.h"
#include "profile/UserProfileUtils.h"

namespace {

using Reminder = NotificationAssistant::NotiType;

class TimedBonus : public BonusTest {
protected:
    WeekBonusTab* calendar() { return On<WeekBonusTab>("WeekReward"); }
    RewardBox* box() { return On<RewardBox>("Home"); }
    HourlyBonusTab* hourly() { return On<HourlyBonusTab>("HourlyReward"); }
    BonusTab* popup() { return On<BonusTab>("Reward"); }
    void ClaimCalendar() {
        Show("WeekReward");
        calendar()->Claim();
    }
    // The gift opens over the map, and goes back to it once paid.
    void ClaimHourly(Video video = Video::Watched) {
        Show("LevelList");
        Show("HourlyReward");
        hourly()->OnClickClaim();
        AnswerVideo(video);
    }
};

// The calendar reopens at the next 09:00, so a player of any hour gets it every calendar day; the
// countdown counts the hours in total.
TEST_F(TimedBonus, TheCalendarReopensAtTheNextNineOClock) {
    struct Case {
        int hour, minute;
        int daysToReset;
        const char* leftAfterOneSecond;
    } cases[] = {{0, 30, 0, "08:29:59"}, {2, 57, 0, "06:02:59"}, {8, 59, 0, "00:00:59"},
                 {9, 0, 1, "23:59:59"}, {23, 59, 1, "09:00:59"}};
    int day = 2;
    for (const Case& c : cases) {
        SetLocal(2026, 3, day, c.hour, c.minute);
        int before = profile()["coins"];
        ClaimCalendar();
        EXPECT_GT(profile()["coins"], before) << c.hour;
        const int resetDay = day + c.daysToReset;
        EXPECT_EQ(profile().week_reward, DateTime(2026, 3, resetDay, 9, 0, 0, DateTimeKind::Local)) << c.hour;
        clock->Advance(TimeSpan::FromSeconds(1));
        EXPECT_EQ(BonusClock::TimeLeft(profile().week_reward), c.leftAfterOneSecond);
        // Not a moment before 09:00: a second claim pays nothing.
        SetLocal(2026, 3, resetDay, 9, 0, 0);
        EXPECT_FALSE(DailyBonus::isEnabled(TestScene().profile));
        int after = profile()["coins"];
        calendar()->Claim();
        EXPECT_EQ(profile()["coins"], after);
        clock->Advance(TimeSpan::FromSeconds(1));
        EXPECT_TRUE(DailyBonus::isEnabled(TestScene().profile));
        day += 2;
    }
}

// A spin of the wheel leaves the daily box its own date; every bonus button on the map shows its
// own countdown, and a tap on one cooling down says when it comes back and opens nothing.
TEST_F(TimedBonus, EachBonusButtonKeepsItsOwnClockAndSaysWhenItComesBack) {
    parameters().dailyRewards = {{"hint", 1}};
    Show("LevelList");
    profile().next_spin = DateTime::Now().AddHours(12);  // as a spin leaves it
    EXPECT_TRUE(RewardBox::isEnabled(TestScene().profile));
    box()->bnt->Click();
    EXPECT_EQ(Page(), "Reward");
    ClaimHourly();
    Show("LevelList");
    run.RunFor(1.5f);  // the buttons refresh once a second

    struct Case {
        const char* button;
        DateTime next;
    } cases[] = {{"RewardBox", profile().daily_raward},
                 {"HourlyBonus", profile().hourly_reward},
                 {"SpinWheel", profile().next_spin}};
    EXPECT_EQ(profile().daily_raward, DateTime(2026, 3, 3, 9, 0, 0, DateTimeKind::Local));
    GameObject* bar = GameObject::FindInScene("Bonuses");
    auto* notice = bar->GetComponent<BonusNotice>();
    for (const Case& c : cases) {
        GameObject* button = bar->Find(c.button);
        ASSERT_TRUE(button) << c.button;
        Text* countdown = button->Find("Timer")->GetComponentInChildren<Text>(true);
        EXPECT_TRUE(countdown->gameObject->activeInHierarchy()) << c.button;
        EXPECT_EQ(countdown->text, BonusClock::TimeLeft(c.next)) << c.button;
        button->GetComponent<Button>()->Click();
        run.RunFrames(1);
        EXPECT_EQ(Page(), "LevelList") << c.button;
        EXPECT_TRUE(notice->line->activeSelf()) << c.button;
        EXPECT_EQ(notice->text->text, "Ready again in " + BonusClock::TimeLeft(c.next)) << c.button;
    }
    run.RunFor(BonusNotice::shownSeconds + 0.5f);
    EXPECT_FALSE(notice->line->activeSelf());
}

TEST_F(TimedBonus, TheSeventhDayPaysItsBundleAndTheNextCycleStartsEmpty) {
    auto& week = parameters().weekRewards;
    ASSERT_EQ(week.size(), 7u);
    for (int day = 0; day < 7; ++day) {
        SetLocal(2026, 3, 2 + day, 12, 0);
        ASSERT_EQ(profile().week_reward_count, day);
        int coins = profile()["coins"], hints = profile()["hint"];
        ClaimCalendar();
        EXPECT_EQ(profile()["coins"] - coins, Total(week[static_cast<size_t>(day)].bundle, "coins")) << day;
        EXPECT_EQ(profile()["hint"] - hints, Total(week[static_cast<size_t>(day)].bundle, "hint")) << day;
        // The days claimed in this cycle carry their stamps; a new cycle starts with none.
        for (WeekBonus* d : calendar()->days) {
            int index = d->gameObject->GetSiblingIndex();
            if (index != day) {
                EXPECT_EQ(d->stamp->activeSelf(), day < 6 && index < day) << day;
            }
        }
    }
    EXPECT_EQ(profile().week_reward_count, 0);
    SetLocal(2026, 3, 10, 12, 0);
    Show("LevelList");
    Show("WeekReward");
    for (WeekBonus* d : calendar()->days) EXPECT_FALSE(d->stamp->activeSelf());
    EXPECT_TRUE(calendar()->days[0]->active);
    EXPECT_TRUE(calendar()->bntClaim->activeSelf());
}

// The bar over the calendar shows the days claimed in this cycle, as the profile keeps them, and
// moves on with a claim while the calendar is open.
TEST_F(TimedBonus, TheCalendarsBarShowsTheDaysClaimedSoFar) {
    for (int day = 0; day < 3; ++day) {
        SetLocal(2026, 3, 2 + day, 12, 0);
        Show("LevelList");
        Show("WeekReward");
        EXPECT_FLOAT_EQ(On<Slider>("WeekReward")->value(), static_cast<float>(day));
        calendar()->Claim();
        EXPECT_FLOAT_EQ(On<Slider>("WeekReward")->value(), static_cast<float>(day + 1));
    }
}

// Each bonus pays once per period, and a clock turned forward and back again pays no more within it.
TEST_F(TimedBonus, EveryBonusPaysOncePerPeriodWhateverTheClockSays) {
    SetLocal(2026, 3, 5, 12, 0);  // the player turns the clock three days on...
    ClaimCalendar();
    Show("LevelList");
    box()->OpenBox();
    ClaimHourly();
    Show("LevelList");
    const UserProfile paid = profile();
    SetLocal(2026, 3, 2, 12, 0);  // ...and back to today
    for (int round = 0; round < 2; ++round) {
        ClaimCalendar();
        Show("LevelList");
        box()->OpenBox();
        ClaimHourly();
        Show("LevelList");
        clock->Advance(TimeSpan::FromHours(3));
    }
    EXPECT_EQ(profile().inventory, paid.inventory);
    EXPECT_EQ(profile().week_reward_count, 1);
}

// A bonus taken while the clock was months ahead is offered again on the days that follow once
// the clock is right: its next date comes back to what its schedule gives from the right time,
// and stays there in the saved profile.
TEST_F(TimedBonus, AClockMovedBackBringsTheNextDatesBackToTheirSchedule) {
    parameters().dailyRewards = {{"hint", 1}};
    SetLocal(2027, 7, 3, 12, 0);
    ClaimCalendar();
    Show("LevelList");
    box()->OpenBox();
    ClaimHourly();
    SetLocal(2027, 1, 5, 12, 0);  // the clock is right again
    EXPECT_FALSE(DailyBonus::isEnabled(TestScene().profile));
    EXPECT_FALSE(RewardBox::isEnabled(TestScene().profile));
    EXPECT_FALSE(HourlyBonus::isEnabled(TestScene().profile));
    EXPECT_EQ(profile().week_reward, DateTime(2027, 1, 6, 9, 0, 0, DateTimeKind::Local));
    EXPECT_EQ(profile().daily_raward, DateTime(2027, 1, 6, 9, 0, 0, DateTimeKind::Local));
    EXPECT_EQ(profile().hourly_reward, DateTime(2027, 1, 5, 16, 0, 0, DateTimeKind::Local));
    const UserProfile saved = UserProfileUtils::ReadProfileFromDevice();
    EXPECT_EQ(saved.week_reward, profile().week_reward);
    EXPECT_EQ(saved.daily_raward, profile().daily_raward);
    EXPECT_EQ(saved.hourly_reward, profile().hourly_reward);

    const int days[][2] = {{1, 6}, {1, 7}, {3, 1}};
    for (auto [month, day] : days) {
        SetLocal(2027, month, day, 10, 0);
        EXPECT_TRUE(DailyBonus::isEnabled(TestScene().profile)) << month << "-" << day;
        EXPECT_TRUE(RewardBox::isEnabled(TestScene().profile)) << month << "-" << day;
        EXPECT_TRUE(HourlyBonus::isEnabled(TestScene().profile)) << month << "-" << day;
        int count = profile().week_reward_count;
        ClaimCalendar();
        Show("LevelList");
        box()->OpenBox();
        ClaimHourly();
        EXPECT_EQ(profile().week_reward_count, count + 1);
        EXPECT_EQ(profile().daily_raward, DateTime(2027, month, day + 1, 9, 0, 0, DateTimeKind::Local));
        EXPECT_EQ(profile().hourly_reward, DateTime::Now().AddHours(4));
    }
}

TEST_F(TimedBonus, EmptyTablesOfferNothingAndNeverFail) {
    parameters().weekRewards.clear();
    parameters().dailyRewards.clear();
    auto before = profile().inventory;
    ClaimCalendar();
    EXPECT_FALSE(calendar()->bntClaim->activeSelf());
    for (WeekBonus* d : calendar()->days)
        for (auto& slot : d->items->children()) EXPECT_FALSE(slot->activeSelf());
    Show("LevelList");
    EXPECT_FALSE(RewardBox::isEnabled(TestScene().profile));
    box()->OpenBox();
    EXPECT_EQ(Page(), "LevelList");
    EXPECT_EQ(profile().inventory, before);
    EXPECT_EQ(profile().week_reward_count, 0);
    EXPECT_EQ(profile().week_reward, DateTime());
}

// The box pays as it opens; the popup only shows the prize, so closing it loses nothing, and its
// claim pays no second time. A doubling pays the prize once more.
TEST_F(TimedBonus, TheDailyBoxPaysAsItOpensAndItsPopupCanBeClosed) {
    parameters().dailyRewards = {{"hint", 2}};
    NotificationAssistant::main->SetNotificationOn(true);
    Show("LevelList");
    int hints = profile()["hint"];
    box()->OpenBox();
    ASSERT_EQ(Page(), "Reward");
    EXPECT_EQ(profile()["hint"], hints + 2);
    EXPECT_EQ(profile().daily_raward, DateTime(2026, 3, 3, 9, 0, 0, DateTimeKind::Local));
    EXPECT_EQ(ReminderIn(Reminder::noti_hourly), 23 * 3600);
    NotificationAssistant::main->SetNotificationOn(false);
    ASSERT_TRUE(run.RunUntil(Calm, 2));
    TestScene().pages->ShowPreviousPage();  // closed without claiming
    EXPECT_EQ(profile()["hint"], hints + 2);

    for (bool doubled : {false, true}) {
        SetLocal(2026, 3, doubled ? 5 : 4, 10, 0);
        Show("LevelList");
        int start = profile()["hint"];
        box()->OpenBox();
        Show("Reward");
        if (doubled) {
            popup()->ClaimDouble();
            AnswerVideo();
        } else {
            popup()->ClaimJust();
        }
        EXPECT_EQ(profile()["hint"], start + (doubled ? 4 : 2)) << doubled;
        EXPECT_EQ(Page(), "LevelList");
    }
}

// The box's reminder names the wheel too: it waits for the wheel's own clock when that runs later.
TEST_F(TimedBonus, TheBoxAndWheelReminderComesOnlyWhenBothAreReady) {
    NotificationAssistant::main->SetNotificationOn(true);
    SetLocal(2026, 3, 2, 22, 0);
    Show("LevelList");
    profile().next_spin = DateTime::Now().AddHours(12);  // spun just now: 10:00 tomorrow
    box()->OpenBox();
    EXPECT_EQ(ReminderIn(Reminder::noti_hourly), 12 * 3600);
    profile().next_spin = DateTime::Now().AddHours(2);
    BonusClock::RemindOfBoxAndWheel(TestScene().profile);
    EXPECT_EQ(ReminderIn(Reminder::noti_hourly), 11 * 3600);  // the box's next 09:00
    NotificationAssistant::main->SetNotificationOn(false);
}

TEST_F(TimedBonus, TheHourlyGiftPaysCoinsAndTwoBoostersEveryFourHours) {
    for (int claim = 0; claim < 12; ++claim) {
        auto before = profile().inventory;
        ClaimHourly();
        const auto& payout = hourly()->lastPayout;
        ASSERT_EQ(payout.size(), 3u);
        EXPECT_EQ(payout[0].id, "coins");
        EXPECT_TRUE(payout[0].count >= 10 && payout[0].count <= 90 && payout[0].count % 10 == 0);
        EXPECT_NE(payout[1].id, payout[2].id);
        for (size_t i : {1u, 2u}) {
            EXPECT_TRUE(payout[i].id == "redo" || payout[i].id == "hint" || payout[i].id == "shuffle");
            EXPECT_EQ(profile()[payout[i].id], before[payout[i].id] + 1);
        }
        EXPECT_EQ(profile()["coins"], before["coins"] + payout[0].count);
        EXPECT_EQ(profile().hourly_reward, DateTime::Now().AddHours(4));
        EXPECT_EQ(Page(), "LevelList");
        clock->Advance(TimeSpan::FromSeconds(1));
        EXPECT_EQ(BonusClock::TimeLeft(profile().hourly_reward), "03:59:59");
        EXPECT_FALSE(HourlyBonus::isEnabled(TestScene().profile));
        clock->Advance(TimeSpan::FromHours(4));
    }
}

// The map's bonus buttons wake a resting window once a second while a countdown shows, and not at
// all while every bonus can be taken: nothing on them changes until the player takes one.
TEST_F(TimedBonus, TheMapWakesForACountdownOnlyWhileOneShows) {
    Engine::SetAttended(false);  // nobody looks: the map's endless motions hold still
    auto restingSeconds = [this] {
        run.RunFor(1.5f);
        return engine.SecondsUntilNextFrame();
    };
    Show("LevelList");
    EXPECT_TRUE(std::isinf(restingSeconds())) << "every bonus can be taken";
    ClaimHourly();
    EXPECT_LE(restingSeconds(), 1.0) << "the hourly gift counts down";
    clock->Advance(TimeSpan::FromHours(4));
    EXPECT_LE(restingSeconds(), 1.0) << "its last second";
    clock->Advance(TimeSpan::FromSeconds(1));
    EXPECT_TRUE(std::isinf(restingSeconds())) << "the gift can be taken again";
}

TEST_F(TimedBonus, AFailedVideoChangesNothing) {
    for (Video video : {Video::Closed, Video::Failed}) {
        auto before = profile().inventory;
        ClaimHourly(video);
        EXPECT_EQ(profile().inventory, before);
        EXPECT_EQ(profile().hourly_reward, DateTime());
        EXPECT_EQ(Page(), "HourlyReward");
        EXPECT_FALSE(TestScene().pages->GetPanelVisible("LoadingSimple"));
    }
}

// A video that paid nothing says why, on the map under the bonus buttons and on the hourly popup.
TEST_F(TimedBonus, AVideoThatPaidNothingSaysSo) {
    for (Video video : {Video::Closed, Video::Failed}) {
        SCOPED_TRACE(video == Video::Closed ? "closed" : "failed");
        const std::string says = LocalizationAssistant::Phrase(video == Video::Closed ? "video_closed" : "video_failed");
        Show("LevelList");
        auto* offer = On<FreeCoins>("Home");
        offer->Claim(50);
        AnswerVideo(video);
        EXPECT_TRUE(offer->notice->line->activeSelf());
        EXPECT_EQ(offer->notice->text->text, says);
        ClaimHourly(video);
        GameObject* note = GameObject::FindInScene("HourlyReward")->Find("Window/VideoNote");
        ASSERT_TRUE(note->activeInHierarchy());
        EXPECT_EQ(note->GetComponent<Text>()->text, says);
    }
}

TEST_F(TimedBonus, FreeCoinsStayHiddenAfterAClaimUntilTheOfferIsShownAnew) {
    Show("LevelList");
    auto* offer = On<FreeCoins>("Home");
    ASSERT_TRUE(offer->content->activeSelf());
    AdsAssistantS::main->SetRewardedVideoAvailability(false);
    EXPECT_FALSE(offer->content->activeSelf());
    AdsAssistantS::main->SetRewardedVideoAvailability(true);
    int coins = profile()["coins"];
    offer->Claim(50);
    AnswerVideo();  // and the next video loads: the offer stays away
    EXPECT_EQ(profile()["coins"], coins + 50);
    EXPECT_FALSE(offer->content->activeSelf());
    Show("Field");
    Show("LevelList");
    EXPECT_TRUE(offer->content->activeSelf());
}

TEST_F(TimedBonus, ClaimsAskForTheirReminders) {
    NotificationAssistant::main->SetNotificationOn(true);
    SetLocal(2026, 3, 2, 21, 30);
    ClaimCalendar();
    EXPECT_EQ(ReminderIn(Reminder::noti_daily), 11 * 3600 + 30 * 60);
}

}  // namespace
