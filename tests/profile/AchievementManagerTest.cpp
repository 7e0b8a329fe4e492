/*
 * Runs the achievement counters against an in-memory store and a clock that moves only when told,
 * so stored text and completion times can be compared exactly. SetUp installs both before a test
 * creates the component, which uses them from its creation on. A counter's place in the settings
 * list is its index in States and the number in its stored ach_ key, so the order in GameCounters
 * matters to several tests.
 */
#include <memory>

#include "EngineFixture.h"
#include "platform/services/MemoryPrefsStore.h"
#include "profile/AchievementManager.h"
#include "profile/TarselPrefs.h"

namespace {

using AM = AchievementManager;

class AchievementManagerTest : public EngineTest {
protected:
    std::shared_ptr<MemoryPrefsStore> store = std::make_shared<MemoryPrefsStore>();
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(
        DateTime(2026, 3, 1, 10, 0, 0, DateTimeKind::Local), TimeSpan::FromHours(2));

    void SetUp() override {
        TarselPrefs::Use(store);
        WallClock::Install(clock);
    }
    // Two totals with goals 3 and 100, and INSTALLED_COMPLETED, which has no goal and is completed
    // by the first start.
    static AM::Settings GameCounters(bool autoSave = true) {
        return {.AchievementList = {{.Key = AM::PAY_COUNT, .Progression = true, .ProgressGoal = 3},
                                    {.Key = AM::PLAYER_TOTAL_PLAY_COUNT,
                                     .Progression = true,
                                     .ProgressGoal = 100},
                                    {.Key = AM::INSTALLED_COMPLETED}},
                .AutoSave = autoSave};
    }
    AM* Create(AM::Settings settings = GameCounters()) {
        return GameObject::Create("AchievementManager")->AddComponent<AM>(std::move(settings));
    }
};

TEST_F(AchievementManagerTest, FirstStartRecordsTheInstallTime) {
    const DateTime installed = DateTime::Now();
    AM* counters = Create();
    EXPECT_EQ(AM::instance, counters);
    EXPECT_TRUE(counters->GetAchieved(AM::INSTALLED_COMPLETED));
    EXPECT_EQ(counters->GetAchievementCompleteTime(AM::INSTALLED_COMPLETED), installed);
    EXPECT_EQ(store->flushCount, 1);

    // The first component must be gone before the next is created, or the new one would count as a
    // duplicate and destroy itself. The time it then reports comes from the store, not from the
    // advanced clock.
    GameObject::Destroy(counters->gameObject);
    run.RunFrames(1);
    clock->Advance(TimeSpan::FromDays(3));
    AM* later = Create();
    EXPECT_EQ(later->GetAchievementCompleteTime(AM::INSTALLED_COMPLETED), installed);
}

TEST_F(AchievementManagerTest, CompleteTimeBeforeCompletionIsNow) {
    AM* counters = Create();
    // Moving the clock tells the current time from the creation time.
    clock->Advance(TimeSpan::FromMinutes(5));
    EXPECT_EQ(counters->GetAchievementCompleteTime(AM::PAY_COUNT), DateTime::Now());
    counters->States[2] = {};  // as before any start completed it
    EXPECT_EQ(counters->GetAchievementCompleteTime(AM::INSTALLED_COMPLETED), DateTime::Now());
}

TEST_F(AchievementManagerTest, TotalsSaturateAtTheirGoalAndKeepTheirCompletionTime) {
    AM* counters = Create();
    counters->AddAchievementProgress(AM::PAY_COUNT, 1);
    counters->AddAchievementProgress(AM::PAY_COUNT, 1);
    EXPECT_FLOAT_EQ(counters->GetAchieveProgress(AM::PAY_COUNT), 2);
    EXPECT_FALSE(counters->GetAchieved(AM::PAY_COUNT));
    // Taken just before the third step; the clock stands still, so it equals the moment the total
    // goes from 2 to 3. Five more steps an hour later would give 8 without the cap, and must not
    // renew the time.
    const DateTime reached = DateTime::Now();
    counters->AddAchievementProgress(AM::PAY_COUNT, 1);
    clock->Advance(TimeSpan::FromHours(1));
    for (int i = 0; i < 5; ++i) counters->AddAchievementProgress(AM::PAY_COUNT, 1);
    EXPECT_FLOAT_EQ(counters->GetAchieveProgress(AM::PAY_COUNT), 3);
    EXPECT_TRUE(counters->GetAchieved(AM::PAY_COUNT));
    EXPECT_EQ(counters->GetAchievementCompleteTime(AM::PAY_COUNT), reached);

    counters->AddAchievementProgress(AM::INSTALLED_COMPLETED, 5);  // not a total: ignored
    EXPECT_FLOAT_EQ(counters->GetAchieveProgress(AM::INSTALLED_COMPLETED), 1);
    counters->AddAchievementProgress("UNKNOWN", 1);
    EXPECT_FALSE(counters->GetAchieved("UNKNOWN"));
}

// Each counter is stored as JSON text inside a string of the outer object, hence the escaped
// quotes. A completion time is the decimal ToBinary value, or empty while the counter is open.
TEST_F(AchievementManagerTest, StoredFormAndReload) {
    AM* counters = Create();
    counters->AddAchievementProgress(AM::PLAYER_TOTAL_PLAY_COUNT, 2);
    const std::string complete = std::to_string(DateTime::Now().ToBinary());
    EXPECT_EQ(
        store->Get("achivement_key", ""),
        R"({"ach_0":"{\"Progress\":0.0,\"LastProgressUpdate\":0,\"Achieved\":false,\"CompleteTime\":\"\"}",)"
        R"("ach_1":"{\"Progress\":2.0,\"LastProgressUpdate\":0,\"Achieved\":false,\"CompleteTime\":\"\"}",)"
        R"("ach_2":"{\"Progress\":1.0,\"LastProgressUpdate\":0,\"Achieved\":true,\"CompleteTime\":\")" +
            complete + R"(\"}"})");

    // A member missing or unreadable is a new counter; the rest load.
    store->Set("achivement_key", R"({"ach_1":"{\"Progress\":7.5,\"Achieved\":false}","ach_0":"garbage"})");
    // ach_2 is missing here, so the install counter reads as open: loading does not complete it
    // again.
    counters->LoadAchievementState();
    EXPECT_FLOAT_EQ(counters->GetAchieveProgress(AM::PLAYER_TOTAL_PLAY_COUNT), 7.5f);
    EXPECT_FLOAT_EQ(counters->GetAchieveProgress(AM::PAY_COUNT), 0);
    EXPECT_FALSE(counters->GetAchieved(AM::INSTALLED_COMPLETED));
    // Valid JSON but not an object: there is still one state for each of the three counters.
    store->Set("achivement_key", "[]");
    counters->LoadAchievementState();
    EXPECT_EQ(counters->States.size(), 3u);
}

// Creation completes the install counter, so this covers that change as well as the added step.
TEST_F(AchievementManagerTest, WithoutAutoSaveNothingIsWritten) {
    AM* counters = Create(GameCounters(false));
    counters->AddAchievementProgress(AM::PAY_COUNT, 1);
    EXPECT_FALSE(store->Has("achivement_key"));
    EXPECT_EQ(store->flushCount, 0);
}

TEST_F(AchievementManagerTest, ALaterDuplicateDestroysItself) {
    AM* first = Create();
    Create();
    run.RunFrames(1);
    EXPECT_EQ(AM::instance, first);
    ASSERT_EQ(engine.roots().size(), 1u);
    EXPECT_EQ(engine.roots().front().get(), first->gameObject);
}

TEST_F(AchievementManagerTest, FinalCounterCompletesWithTheOthers) {
    AM::Settings settings = GameCounters();
    // The final counter is in the list itself, so its own open state must not hold it back. The
    // install counter is done since creation, which leaves the two unlocked below.
    settings.AchievementList.push_back({.Key = "ALL_DONE"});
    settings.UseFinalAchievement = true;
    settings.FinalAchievementKey = "ALL_DONE";
    AM* counters = Create(settings);
    counters->Unlock(AM::PAY_COUNT);
    EXPECT_FALSE(counters->GetAchieved("ALL_DONE"));
    counters->Unlock(AM::PLAYER_TOTAL_PLAY_COUNT);
    EXPECT_TRUE(counters->GetAchieved("ALL_DONE"));
}

}  // namespace
