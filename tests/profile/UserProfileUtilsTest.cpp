/*
 * Checks how a profile turns into stored text and back: defaults, number conversion, broken text,
 * write order and times. Each test puts text in a memory store or writes a profile, then looks at
 * the raw text or at the profile read back. SetUp installs that store and a clock that moves only
 * when told to, so save times are exact. Reading is not purely passive, since play counts are
 * written back during a load.
 */
#include <functional>
#include <memory>

#include "EngineFixture.h"
#include "platform/services/MemoryPrefsStore.h"
#include "profile/TarselPrefs.h"
#include "profile/UserProfileUtils.h"

namespace {

class UserProfileUtilsTest : public EngineTest {
protected:
    std::shared_ptr<MemoryPrefsStore> store = std::make_shared<MemoryPrefsStore>();
    // Stands at local noon, nine hours ahead of UTC, until a test advances or replaces it.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(
        DateTime(2026, 5, 1, 12, 0, 0, DateTimeKind::Local), TimeSpan::FromHours(9));
    void SetUp() override {
        TarselPrefs::Use(store);
        WallClock::Install(clock);
    }
    // The marker tells a key that was never written from one that holds an empty text.
    std::string Stored(const std::string& key) { return store->Get(key, "<absent>"); }
};

TEST_F(UserProfileUtilsTest, FreshInstallReadsANewProfile) {
    UserProfile profile = UserProfileUtils::ReadProfileFromDevice();
    EXPECT_EQ(profile.current_level, 1);
    EXPECT_EQ(profile.user_gem, 0);
    EXPECT_EQ(profile.agree_terms_version, 0);
    // A profile that was never saved has the smallest date as its last save, which is stored as 0.
    EXPECT_EQ(profile.lastSave, DateTime::MinValue());
    EXPECT_EQ(profile.daily_raward.kind, DateTimeKind::Unspecified);
    EXPECT_TRUE(profile.inventory.empty() && profile.inventory_theme.empty() && profile.stars.empty() &&
                profile.did_play_count.empty() && profile.got_rewards.empty() &&
                profile.deco_complete.empty());
    EXPECT_TRUE(store->Entries().empty()) << "reading writes nothing on a fresh install";
}

// A level that is missing, 0 or not a number reads as 1. A gem count that is missing or negative
// becomes the level less one, so level 5 with gem -3 gives 4, while a stored 0 is kept.
TEST_F(UserProfileUtilsTest, CurrentLevelAndGemDefaults) {
    struct Case {
        const char* level;
        const char* gem;
        int expectLevel, expectGem;
    };
    for (const Case& c : std::vector<Case>{{nullptr, nullptr, 1, 0},
                                           {"0", nullptr, 1, 0},
                                           {"0", "-1", 1, 0},
                                           {"5", nullptr, 5, 4},
                                           {"5", "-3", 5, 4},
                                           {"5", "7", 5, 7},
                                           {"5", "0", 5, 0},
                                           {"level", nullptr, 1, 0}}) {
        SCOPED_TRACE(std::string(c.level ? c.level : "-") + " / " + (c.gem ? c.gem : "-"));
        // Clears the previous row's keys, since a null entry in the table means that the key stays
        // absent.
        store->DeleteAll();
        if (c.level) store->Set("pf_current_level", c.level);
        if (c.gem) store->Set("pf_user_gem", c.gem);
        UserProfile profile = UserProfileUtils::ReadProfileFromDevice();
        EXPECT_EQ(profile.current_level, c.expectLevel);
        EXPECT_EQ(profile.user_gem, c.expectGem);
    }
}

TEST_F(UserProfileUtilsTest, WritesCompactMapsAndTheIntsAndFlushes) {
    UserProfile profile;
    profile.current_level = 13;
    profile.user_gem = 12;
    profile.agree_terms_version = 2;
    profile.week_reward_count = 6;
    profile["coins"] = 120;
    profile["hint"] = 3;
    profile.SetThemeTile("Default");
    profile.SetThemeTile("Fruit");
    // Level 12 is set before level 2, yet "2" is stored first: the keys are sorted as numbers,
    // where sorting as text would put "12" ahead.
    profile.SetStars(12, 3);
    profile.SetStars(2, 1);
    profile.SetDidPlayCount(12, 2);
    profile.got_rewards["daily"] = {1, 0};
    profile.deco_complete[5] = 0;
    profile.explained_boosters = {"bombs", "rainbow"};
    UserProfileUtils::WriteProfileOnDevice(profile);

    EXPECT_EQ(Stored("pf_current_level"), "13");
    EXPECT_EQ(Stored("pf_user_gem"), "12");
    EXPECT_EQ(Stored("pf_terms_gdpr"), "2");
    EXPECT_EQ(Stored("pf_week_reward_count"), "6");
    EXPECT_EQ(Stored("pf_inventory"), R"({"coins":120,"hint":3})");
    EXPECT_EQ(Stored("pf_inventory_theme"), R"({"theme_tile":["Default","Fruit"]})");
    EXPECT_EQ(Stored("pf_stars"), R"({"2":1,"12":3})");
    EXPECT_EQ(Stored("pf_did_play_count"), R"({"12":2})");
    EXPECT_EQ(Stored("pf_got_rewards"), R"({"daily":[1,0]})");
    EXPECT_EQ(Stored("pf_deco_complete"), R"({"5":0})");
    EXPECT_EQ(Stored("pf_explained_boosters"), R"(["bombs","rainbow"])");
    // Times that were never set are still written, as 0. The last save is among them because this
    // is the profile's first write.
    for (const char* never : {"pf_last_save", "pf_next_pause_time_ads", "pf_daily_reward", "pf_hourly_reward",
                              "pf_week_reward_next_time", "pf_RateItTime", "pf_next_spin"})
        EXPECT_EQ(Stored(never), "0") << never;
    // The whole profile goes out with a single flush, however many keys it has.
    EXPECT_EQ(store->flushCount, 1);

    // Reading from the same store must give equal maps, so the text checked above is also text the
    // reader accepts.
    UserProfile back = UserProfileUtils::ReadProfileFromDevice();
    EXPECT_EQ(back.inventory, profile.inventory);
    EXPECT_EQ(back.inventory_theme, profile.inventory_theme);
    EXPECT_EQ(back.stars, profile.stars);
    EXPECT_EQ(back.did_play_count, profile.did_play_count);
    EXPECT_EQ(back.got_rewards, profile.got_rewards);
    EXPECT_EQ(back.deco_complete, profile.deco_complete);
    EXPECT_EQ(back.explained_boosters, profile.explained_boosters);
    EXPECT_EQ(back.week_reward_count, 6);
}

// Writes in the order a reader of the store sees them, then one flush.
class RecordingStore : public MemoryPrefsStore {
public:
    std::vector<std::string> order;
    // Notes the key and still stores the value, so the store goes on working as usual.
    void Set(const std::string& key, const std::string& value) override {
        order.push_back(key);
        MemoryPrefsStore::Set(key, value);
    }
    // Takes its place in the same list, which shows whether any key is written after the flush.
    void Flush() override { order.push_back("<flush>"); }
};

TEST_F(UserProfileUtilsTest, WriteOrder) {
    auto recording = std::make_shared<RecordingStore>();
    TarselPrefs::Use(recording);
    UserProfile profile;
    profile["coins"] = 1;
    profile.SetStars(1, 3);
    UserProfileUtils::WriteProfileOnDevice(profile);
    // Whole numbers come first, then times, then the maps, with the flush last. Themes, play
    // counts, rewards and explained boosters are missing because they are empty here; deco is
    // empty too but is written regardless.
    EXPECT_EQ(recording->order,
              (std::vector<std::string>{
                  "pf_current_level", "pf_terms_gdpr", "pf_week_reward_count", "pf_user_gem", "pf_last_save",
                  "pf_next_pause_time_ads", "pf_daily_reward", "pf_hourly_reward", "pf_week_reward_next_time",
                  "pf_RateItTime", "pf_next_spin", "pf_inventory", "pf_stars", "pf_deco_complete", "<flush>"}));
}

TEST_F(UserProfileUtilsTest, EmptyMapsLeaveTheStoredTextButDecoIsAlwaysWritten) {
    store->Set("pf_inventory", R"({"coins":5})");
    UserProfile profile;
    UserProfileUtils::WriteProfileOnDevice(profile);
    // An empty inventory in memory does not erase the stored one, so the next load would bring the
    // five coins back. Emptying it for good means deleting the key.
    EXPECT_EQ(Stored("pf_inventory"), R"({"coins":5})");
    EXPECT_EQ(Stored("pf_stars"), "<absent>");
    EXPECT_EQ(Stored("pf_deco_complete"), "{}");
}

TEST_F(UserProfileUtilsTest, AbsentItemReadForDisplayIsSavedAtZero) {
    UserProfile profile = UserProfileUtils::ReadProfileFromDevice();
    // Looking up a missing item inserts it at zero. The inventory is then no longer empty, so the
    // write below stores it.
    EXPECT_EQ(profile["bombs"], 0);
    UserProfileUtils::WriteProfileOnDevice(profile);
    EXPECT_EQ(Stored("pf_inventory"), R"({"bombs":0})");
}

TEST_F(UserProfileUtilsTest, LoadDropsEmptyNamesAndEmptyListsAndConvertsNumbers) {
    store->Set("pf_inventory", R"({"":4,"coins":2.0,"hint":3.5,"redo":2.5,"time":-1})");
    store->Set("pf_inventory_theme", R"({"theme_bg":[],"theme_tile":["Fruit"]})");
    store->Set("pf_got_rewards", R"({"daily":[],"hourly":[1,0.0]})");
    store->Set("pf_stars", R"({"12":3,"-1":1})");
    UserProfile profile = UserProfileUtils::ReadProfileFromDevice();
    // Halves round to the even neighbour: 3.5 becomes 4, but 2.5 becomes 2. The item without a
    // name is dropped, while a negative count is kept as it is.
    EXPECT_EQ(profile.inventory,
              (std::map<std::string, int>{{"coins", 2}, {"hint", 4}, {"redo", 2}, {"time", -1}}));
    EXPECT_EQ(profile.inventory_theme,
              (std::map<std::string, std::vector<std::string>>{{"theme_tile", {"Fruit"}}}));
    // The empty daily list is dropped along with its name, and 0.0 is read as the whole number 0.
    EXPECT_EQ(profile.got_rewards, (std::map<std::string, std::vector<int>>{{"hourly", {1, 0}}}));
    // A negative level number is a valid key and stays.
    EXPECT_EQ(profile.stars, (std::map<int, int>{{-1, 1}, {12, 3}}));
}

TEST_F(UserProfileUtilsTest, PlayCountsAreWrittenBackAtOnceOnLoad) {
    store->Set("pf_did_play_count", R"({"12":2, "3":1})");
    UserProfile profile = UserProfileUtils::ReadProfileFromDevice();
    EXPECT_EQ(profile.GetDidPlayCount(12), 2);
    // The load stores the text again in its compact form, without the space and with 3 before 12.
    EXPECT_EQ(Stored("pf_did_play_count"), R"({"3":1,"12":2})");
    // The rewritten text is set but not flushed; that is left to the next full write.
    EXPECT_EQ(store->flushCount, 0);
}

TEST_F(UserProfileUtilsTest, TextThatDoesNotParseKeepsTheNewValueOfThatFieldOrMemberOnly) {
    struct Case {
        const char* key;
        const char* text;
        // Tells whether the damaged field fell back to a new profile's value, or kept just the
        // members that do convert.
        std::function<bool(const UserProfile&)> keptNew;
    };
    // Supplies the default times that the first rows compare with, so it has to outlive the table.
    const UserProfile fresh;
    auto noInventory = [](const UserProfile& p) { return p.inventory.empty(); };
    auto noStars = [](const UserProfile& p) { return p.stars.empty(); };
    // Some rows spoil a whole field: wrong JSON type, cut off text, trailing letters, or a number
    // too large for 64 bits. Others spoil one member, which is dropped alone. Where that was the
    // only member, the map ends up empty.
    const std::vector<Case> cases{
        {"pf_last_save", "soon", [&](const UserProfile& p) { return p.lastSave == fresh.lastSave; }},
        {"pf_daily_reward", "12x",
         [&](const UserProfile& p) { return p.daily_raward == fresh.daily_raward; }},
        {"pf_RateItTime", "99999999999999999999",
         [&](const UserProfile& p) { return p.rateit_time == fresh.rateit_time; }},
        {"pf_inventory", "[1,2]", noInventory},
        {"pf_inventory", "{\"coins\":", noInventory},
        // One member that does not convert leaves the others as they were stored.
        {"pf_inventory", R"({"coins":1e20,"hint":2})",
         [](const UserProfile& p) {
             // 1e20 does not fit an int, so coins is dropped and not cut down to the largest
             // value.
             return p.inventory == std::map<std::string, int>{{"hint", 2}};
         }},
        {"pf_inventory", R"({"coins":350,"hint":"x"})",
         [](const UserProfile& p) {
             // A text in place of a number costs only that item.
             return p.inventory == std::map<std::string, int>{{"coins", 350}};
         }},
        {"pf_stars", R"({"x":3,"4":2})",
         [](const UserProfile& p) {
             // The key itself has to be a number here, so "x" is dropped and level 4 stays.
             return p.stars == std::map<int, int>{{4, 2}};
         }},
        {"pf_inventory", R"({"coins":"many"})", noInventory},
        {"pf_stars", R"({"x":3})", noStars},
        {"pf_stars", R"({"3":true})", noStars},
        {"pf_got_rewards", R"({"daily":"1"})", [](const UserProfile& p) { return p.got_rewards.empty(); }},
        {"pf_inventory_theme", R"({"theme_bg":[1]})",
         [](const UserProfile& p) { return p.inventory_theme.empty(); }},
        {"pf_deco_complete", "null", [](const UserProfile& p) { return p.deco_complete.empty(); }},
        {"pf_explained_boosters", R"(["bombs",3,""])",
         [](const UserProfile& p) { return p.explained_boosters == std::vector<std::string>{"bombs"}; }},
        {"pf_explained_boosters", R"({"bombs":1})",
         [](const UserProfile& p) { return p.explained_boosters.empty(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.text);
        store->DeleteAll();
        // Three good fields surround the damaged one. No row uses their keys, so storing the row's
        // text last cannot overwrite them.
        store->Set("pf_current_level", "5");
        store->Set("pf_hourly_reward", std::to_string(DateTime(2026, 1, 2).ToBinary()));
        store->Set("pf_did_play_count", R"({"1":2})");
        store->Set(c.key, c.text);
        UserProfile profile = UserProfileUtils::ReadProfileFromDevice();
        EXPECT_TRUE(c.keptNew(profile));
        // One bad field must not stop the load or disturb its neighbours.
        EXPECT_EQ(profile.current_level, 5);
        EXPECT_EQ(profile.hourly_reward, DateTime(2026, 1, 2));
        EXPECT_EQ(profile.GetDidPlayCount(1), 2);
    }
}

// A write stores the time of the save before it and only then notes the current time in the
// profile. The first write stores 0 and remembers 12:00; the second, at 13:00, stores 12:00.
TEST_F(UserProfileUtilsTest, LastSaveStoresThePreviousSave) {
    UserProfile profile;
    UserProfileUtils::WriteProfileOnDevice(profile);
    EXPECT_EQ(Stored("pf_last_save"), "0");
    // Taken after the write, yet equal to the time the write noted, because the clock stands still
    // in between.
    const DateTime first = DateTime::Now();
    clock->Advance(TimeSpan::FromHours(1));
    UserProfileUtils::WriteProfileOnDevice(profile);
    EXPECT_EQ(Stored("pf_last_save"), std::to_string(first.ToBinary()));
    UserProfile loaded = UserProfileUtils::ReadProfileFromDevice();
    EXPECT_EQ(loaded.lastSave, first);
    // The kind survives storage as well, so the time is still read as a local one.
    EXPECT_EQ(loaded.lastSave.kind, DateTimeKind::Local);
}

// The stored number holds the ticks with the kind in its top two bits: none for unspecified, bit
// 62 for UTC and the sign bit for local.
TEST_F(UserProfileUtilsTest, DateTimesRoundTripInEveryKind) {
    UserProfile profile;
    profile.daily_raward = DateTime(2026, 12, 24, 18, 30, 0, DateTimeKind::Unspecified);
    profile.hourly_reward = DateTime(2026, 12, 24, 18, 30, 0, DateTimeKind::Utc);
    profile.week_reward = DateTime(2026, 12, 24, 18, 30, 0, DateTimeKind::Local);
    UserProfileUtils::WriteProfileOnDevice(profile);

    // An unspecified time has no kind bits, so the number is just its ticks.
    EXPECT_EQ(Stored("pf_daily_reward"), std::to_string(profile.daily_raward.ticks));
    EXPECT_EQ(Stored("pf_hourly_reward"), std::to_string(profile.hourly_reward.ticks | (int64_t{1} << 62)));
    EXPECT_EQ(Stored("pf_week_reward_next_time").front(), '-');  // local times read negative

    UserProfile back = UserProfileUtils::ReadProfileFromDevice();
    // Ticks and kind are compared separately because == on times ignores the kind; the last check
    // of this test relies on that.
    for (auto [written, read] : {std::pair{profile.daily_raward, back.daily_raward},
                                 std::pair{profile.hourly_reward, back.hourly_reward},
                                 std::pair{profile.week_reward, back.week_reward}}) {
        EXPECT_EQ(read.ticks, written.ticks);
        EXPECT_EQ(read.kind, written.kind);
    }

    // A local time read in another time zone is the same instant on the new local clock.
    WallClock::Install(std::make_shared<ManualClock>(DateTime(2026, 5, 1), TimeSpan::FromHours(-5)));
    // Local times are stored as an instant. 18:30 at nine hours ahead is 09:30 UTC, which is 04:30
    // on a clock five hours behind.
    DateTime moved = UserProfileUtils::ReadProfileFromDevice().week_reward;
    EXPECT_EQ(moved.kind, DateTimeKind::Local);
    EXPECT_EQ(moved, DateTime(2026, 12, 24, 4, 30, 0));
}

}  // namespace
