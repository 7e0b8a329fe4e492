/*
 * Reports game events through the analytics tracker into sinks that only record, then compares
 * what each sink was handed. A fixture builds the few scene objects the tracker reads from, under
 * a clock and a consent answer that the test controls; Start then adds the tracker and brings it
 * up. For game events, attribution gets the same text parameters as the events sink, while design
 * gets a form of its own. Tests may change the session or profile after Start, because the values
 * are read when an event is reported. The last test covers the rotating file sink alone.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <set>

#include "EngineFixture.h"
#include "TempFolder.h"
#include "board/SessionAssistant.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/GameObject.h"
#include "platform/services/CrashReporter.h"
#include "platform/services/JsonLinesSink.h"
#include "profile/AchievementManager.h"
#include "profile/ProfileAssistant.h"
#include "services/Consent.h"
#include "services/NotificationAssistant.h"
#include "services/TrackingAssistant.h"
#include "utils/GameContext.h"

namespace {
using json = nlohmann::json;
using AM = AchievementManager;

// The smallest scene that reports events: the profile, the lifetime counters, a level session and
// analytics with recording services. The wall clock starts at the install.
class TrackingTest : public EngineTest {
protected:
    // Shared with WallClock, so a test can move the time on after the scene is built, without
    // installing a new clock.
    std::shared_ptr<ManualClock> clock =
        std::make_shared<ManualClock>(DateTime(2026, 3, 2, 10, 0, 0, DateTimeKind::Local));
    // The fixture keeps its own reference to each sink. A test can clear and read them while the
    // tracker writes, and a second tracker started in the same test adds to the same records.
    std::shared_ptr<RecordingSink> events = std::make_shared<RecordingSink>(),
                                   attribution = std::make_shared<RecordingSink>(),
                                   design = std::make_shared<RecordingSink>(),
                                   collector = std::make_shared<RecordingSink>();
    // Holds the crash report path given to the tracker. A fresh folder for each test means no
    // report from another test is found at start.
    TempFolder folder;
    GameContext game;
    // Not owned: the component lives with its game object, so a test that destroys that object
    // also has to clear this pointer.
    SessionAssistant* session = nullptr;

    // Time and consent are fixed before the first component is created, so no component here
    // starts under the real clock or an unanswered consent.
    void SetUp() override {
        WallClock::Install(clock);
        // With consent granted by default, attribution and the collector take events too. Tests of
        // a refusal fix the answer again themselves.
        Consent::FixForRun(true);
        game.profile = GameObject::Create("Profile")->AddComponent<ProfileAssistant>();
        // Goals of a million keep the three counters far from completion, as the tests add at most
        // 12 to one of them.
        GameObject::Create("Counters")
            ->AddComponent<AM>(AM::Settings{
                .AchievementList = {
                    {.Key = AM::PAY_COUNT, .Progression = true, .ProgressGoal = 1e6},
                    {.Key = AM::PLAYER_TOTAL_PLAY_COUNT, .Progression = true, .ProgressGoal = 1e6},
                    {.Key = AM::PLAYER_TOTAL_RV_AD_COUNT, .Progression = true, .ProgressGoal = 1e6},
                    {.Key = AM::INSTALLED_COMPLETED}}});
        session = GameObject::Create("Session")->AddComponent<SessionAssistant>(game);
        // The tracker's IS_PUSH_ALLOWED comes from this component, over a scripted service instead
        // of the system's notifications.
        GameObject::Create("Notifications")
            ->AddComponent<NotificationAssistant>(
                NotificationAssistant::Options{.manager = std::make_shared<ScriptedNotificationService>()});
        // Level 7 is what later expectations show as LEVEL_ID "7" and, for design, "LEVEL_00007".
        game.profile->local_profile.current_level = 7;
    }

    // Adds a tracker on the shared sinks and, by default, brings it up, running two frames so that
    // initialisation can finish. With false the tracker exists but is not initialised, and the
    // caller drives Initialize and the frames itself.
    TrackingAssistant* Start(bool initialize = true) {
        auto* tracking = GameObject::Create("Tracking")
                             ->AddComponent<TrackingAssistant>(
                                 TrackingAssistant::Options{.events = events,
                                                            .attribution = attribution,
                                                            .design = design,
                                                            .collector = collector,
                                                            .crashReport = folder / "crash_report.txt"},
                                 game);
        if (initialize) {
            tracking->Initialize();
            run.RunFrames(2);
            // EXPECT and not ASSERT, because a fatal assertion returns without a value and so does
            // not compile in a function that returns a pointer.
            EXPECT_TRUE(tracking->IsInitialized());
        }
        return tracking;
    }

    // Looks up the current tracker on each call, so a test that replaces the tracker has no stale
    // pointer to keep up to date.
    static TrackingAssistant* tracking() { return TrackingAssistant::main; }

    // Compares by name alone, for parameters such as OS_VERSION and DEVICE_MODEL whose values
    // depend on the machine.
    static std::set<std::string> Keys(const json& params) {
        std::set<std::string> keys;
        for (auto& [key, value] : params.items()) keys.insert(key);
        return keys;
    }
    // Takes the parameters by value, so erasing leaves the recorded event whole for the checks
    // that follow. Erasing a key that is not there does nothing.
    static json Without(json params, const std::set<std::string>& keys) {
        for (const std::string& key : keys) params.erase(key);
        return params;
    }
    // What an event carries even with mask 0. The player id is not known in advance, so these are
    // taken out before an exact comparison and checked on their own.
    const std::set<std::string> base{"PLATFORM", "PLAYER_DAYS_SINCE_INSTALL", "PLAYER_ID"};
};

// On a key found in both, the value of b replaces that of a. Both inputs stay as they were, so the
// shared contexts can be reused from case to case.
json Merge(json a, const json& b) {
    a.update(b);
    return a;
}

// A level session part way: two undos, one hint, no shuffle, one continue by video.
void PlayedSession(SessionAssistant& s) {
    // These three add up to USE_ITEM_TOTAL_COUNT: 2 + 1 + 0 = 3. The booster kept as "redo" is
    // reported as USE_ITEM_UNDO_COUNT.
    s.boosterUses["redo"] = 2;
    s.boosterUses["hint"] = 1;
    s.boosterUses["shuffle"] = 0;
    // Reported as HOW_MANY_STAR when the level is won, and also the score in the design form of
    // the win.
    s.stars = 2;
    s.extraVideoDone = true;
    s.eventCount = 1;
    s.session_count_play = 4;
}

// Each case makes one report and checks three sinks: the exact text parameters in events, the same
// ones in attribution, and the typed form in design. The state below is set after Start and still
// shows in the events.
TEST_F(TrackingTest, EachEventCarriesItsContextAndItsOwnParameters) {
    Start();
    PlayedSession(*session);
    session->play_start_time = DateTime::Now();
    // Level 7 was played three times before. That gives PLAY_COUNT_THIS_LEVEL_BEFORE "3" and the
    // design score 3 for a start and a loss; a win scores its stars instead.
    game.profile->local_profile.SetDidPlayCount(7, 3);
    AchievementManager::instance->AddAchievementProgress(AM::PLAYER_TOTAL_PLAY_COUNT, 12);
    // The level started at the clock's previous time, so the win reports PLAY_TIME "75".
    clock->Advance(TimeSpan::FromSeconds(75));

    // Everything but the base set, as the event analytics service receives it: all text.
    const json levelContext = {{"DID_PLAYER_EVER_WATCH_REWARD_AD", "True"},
                               {"DID_PLAYER_EVER_PAY", "False"},
                               {"PLAYER_TOTAL_PLAY_COUNT", "12"},
                               {"SESSION_COUNT_PLAY", "4"},
                               {"LEVEL_ID", "7"}};
    // Sent when a level ends, lost or won. The start event takes only the play count from here, as
    // no booster has been used by then.
    const json counters = {{"PLAY_COUNT_THIS_LEVEL_BEFORE", "3"},
                           {"USE_ITEM_TOTAL_COUNT", "3"},
                           {"USE_ITEM_UNDO_COUNT", "2"},
                           {"USE_ITEM_HINT_COUNT", "1"},
                           {"USE_ITEM_SHUFFLE_COUNT", "0"}};
    // Coin and item events leave out the session count and the level. Only ITEM_USED names the
    // level, and its case adds LEVEL_ID for itself.
    const json wallet = {{"DID_PLAYER_EVER_WATCH_REWARD_AD", "True"},
                         {"DID_PLAYER_EVER_PAY", "False"},
                         {"PLAYER_TOTAL_PLAY_COUNT", "12"}};
    // The report is stored as a function so that it runs inside the loop, after the sinks are
    // cleared, and not while the table is built.
    struct Case {
        const char* what;
        std::function<void()> report;
        std::string name;
        json params;  // beyond the base set
        // Numbers stay numbers here, unlike the text in params. A price passed as 99 is "0.99" in
        // the event and 99 in the design form.
        json designForm;
    };
    std::vector<Case> cases{
        {"played",
         TrackingAssistant::EventLoggingGameStart,
         "GAME_STARTED",
         Merge(levelContext, {{"PLAY_COUNT_THIS_LEVEL_BEFORE", "3"}}),
         {{"status", "start"}, {"progression", "LEVEL_00007"}, {"score", 3}}},
        {"lost",
         TrackingAssistant::EventLoggingGameOver,
         "GAME_OVER",
         Merge(levelContext, counters),
         {{"status", "fail"}, {"progression", "LEVEL_00007"}, {"score", 3}}},
        {"won",
         TrackingAssistant::EventLoggingGameClear,
         "GAME_CLEAR",
         Merge(Merge(levelContext, counters),
               {{"HOW_MANY_STAR", "2"}, {"COUNT_CONTINUE", "1"}, {"PLAY_TIME", "75"}}),
         {{"status", "complete"}, {"progression", "LEVEL_00007"}, {"score", 2}}},
        {"purchase",
         [] { TrackingAssistant::EventPurchaseIAP("USD", 99, "Coins", "coin_pack_1", "Store"); },
         "PURCHASES",
         {{"PAY_COUNT", "0"},
          {"PRICE_IN_DOLLAR", "0.99"},
          {"PRODUCT_TYPE", "Coins"},
          {"PRODUCT_ID", "coin_pack_1"}},
         {{"currency", "USD"},
          {"amount", 99},
          {"itemType", "Coins"},
          {"itemId", "coin_pack_1"},
          {"cartType", "Store"}}},
        {"reward",
         [] { TrackingAssistant::EventCoinEarned("level_reward", "level", 25); },
         "COIN_EARNED",
         Merge(wallet, {{"HOW_MANY_COINS", "25"}, {"COIN_EARNED_BY", "level_reward"}}),
         {{"flow", "source"},
          {"currency", "coins"},
          {"amount", 25},
          {"itemType", "level_reward"},
          {"itemId", "level"}}},
        {"item reward",
         [] { TrackingAssistant::EventItemEarned("hint", 2, "hourly_reward", "hourly"); },
         "ITEM_EARNED",
         Merge(wallet,
               {{"ITEM_EARNED_TYPE", "hint"}, {"ITEM_EARNED_BY", "hourly_reward"}, {"HOW_MANY_ITEMS", "2"}}),
         {{"flow", "source"},
          {"currency", "hint"},
          {"amount", 2},
          {"itemType", "hourly_reward"},
          {"itemId", "hourly"}}},
        {"booster",
         [] { TrackingAssistant::EventItemUsed("shuffle", 1, "booster", "user"); },
         "ITEM_USED",
         Merge(wallet, {{"USE_ITEM_COUNT", "1"}, {"USE_ITEM_TYPE", "shuffle"}, {"LEVEL_ID", "7"}}),
         {{"flow", "sink"},
          {"currency", "shuffle"},
          {"amount", 1},
          {"itemType", "shuffle"},
          {"itemId", "user"}}},
        {"continue",
         [] { TrackingAssistant::EventCoinConsumed(200, "revive", "purchase"); },
         "COIN_CONSUMED",
         Merge(wallet, {{"HOW_MANY_COINS", "200"}, {"COIN_CONSUMED_BY", "revive"}}),
         {{"flow", "sink"},
          {"currency", "coins"},
          {"amount", 200},
          {"itemType", "revive"},
          {"itemId", "purchase"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared before each report so that the size checks below see this case alone. Starting
        // the tracker has already written to attribution, which would otherwise be counted too.
        events->events.clear();
        attribution->events.clear();
        design->events.clear();
        c.report();
        // Fatal, because the next line indexes the first event and an empty list would be read out
        // of bounds.
        ASSERT_EQ(events->events.size(), 1u);
        const AnalyticsEvent& sent = events->events[0];
        EXPECT_EQ(sent.name, c.name);
        // An exact comparison: a parameter too many fails just as a missing or wrong one does.
        EXPECT_EQ(Without(sent.params, base), c.params);
        EXPECT_EQ(sent.params["PLATFORM"], "Linux");
        EXPECT_EQ(sent.params["PLAYER_ID"], tracking()->GetUserID());
        ASSERT_EQ(attribution->events.size(), 1u);
        // Compared with the base set still in, so attribution must carry the same player id and
        // install age as the event.
        EXPECT_EQ(attribution->events[0].params, sent.params);
        ASSERT_EQ(design->events.size(), 1u);
        EXPECT_EQ(design->events[0].params, c.designForm);
    }
}

// The live-ops dashboard's own events: what ended or continued a level, and videos watched.
TEST_F(TrackingTest, QuitsContinuesAndRewardedVideosReachTheCollectorWithTheirLevel) {
    Start();
    PlayedSession(*session);
    game.profile->local_profile.SetDidPlayCount(7, 1);
    struct Case {
        std::function<void()> report;
        std::string name;
        json params;
    } cases[] = {
        {[] { TrackingAssistant::EventLevelQuit("restart"); },
         "LEVEL_QUIT",
         {{"QUIT_BY", "restart"}, {"PLAY_COUNT_THIS_LEVEL_BEFORE", "1"}, {"USE_ITEM_TOTAL_COUNT", "3"}}},
        {[] { TrackingAssistant::EventGameContinue("video"); }, "GAME_CONTINUE", {{"CONTINUE_BY", "video"}}},
        {[] { TrackingAssistant::EventRewardedVideo("Revive"); }, "REWARDED_VIDEO", {{"PLACEMENT", "Revive"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events->events.clear();
        c.report();
        ASSERT_EQ(events->events.size(), 1u);
        EXPECT_EQ(events->events[0].name, c.name);
        EXPECT_EQ(events->events[0].params["LEVEL_ID"], "7");
        // Only the listed entries are compared, so further context in the event does not fail the
        // case. USE_ITEM_TOTAL_COUNT is again 2 + 1 + 0 = 3 from the played session.
        for (auto& [name, value] : c.params.items()) EXPECT_EQ(events->events[0].params[name], value) << name;
    }
}

// Each row gives a mask and the keys it adds to the base set. Bit 1 adds nothing, since the base
// set is there even with mask 0.
TEST_F(TrackingTest, MasksAddTheirContextInBitOrder) {
    Start();
    struct Case {
        // Bits combine by addition: 60 is 4 + 8 + 16 + 32 and brings the keys of all four. Mask 6
        // adds no more than 2 alone, because 2 already includes the OS_VERSION of 4.
        int mask;
        std::set<std::string> added;
    } cases[] = {
        {0, {}},
        {1, {}},
        {2, {"OS_VERSION", "DEVICE_MODEL", "IS_PUSH_ALLOWED", "IS_FIRST_SESSION"}},
        {4, {"OS_VERSION"}},
        {6, {"OS_VERSION", "DEVICE_MODEL", "IS_PUSH_ALLOWED", "IS_FIRST_SESSION"}},
        {8, {"DID_PLAYER_EVER_WATCH_REWARD_AD", "DID_PLAYER_EVER_PAY"}},
        {16, {"PLAYER_TOTAL_PLAY_COUNT"}},
        {32, {"SESSION_COUNT_PLAY"}},
        {64, {"LEVEL_ID"}},
        {60,
         {"OS_VERSION", "DID_PLAYER_EVER_WATCH_REWARD_AD", "DID_PLAYER_EVER_PAY", "PLAYER_TOTAL_PLAY_COUNT",
          "SESSION_COUNT_PLAY"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        events->events.clear();
        // PLAYER_ID collides with the base set on purpose, to see which value is kept. EXTRA goes
        // in as a number and has to come out as text.
        tracking()->LogTrackingEvent("TEST_EVENT", c.mask, {{"PLAYER_ID", "given"}, {"EXTRA", 1.5}});
        ASSERT_EQ(events->events.size(), 1u);
        std::set<std::string> expected = base;
        expected.insert(c.added.begin(), c.added.end());
        expected.insert("EXTRA");
        EXPECT_EQ(Keys(events->events[0].params), expected);
        EXPECT_EQ(events->events[0].params["PLAYER_ID"], "given");  // the caller's entry wins
        EXPECT_EQ(events->events[0].params["EXTRA"], "1.5");
    }
    // The device facts: a fresh player in the first session with notifications on.
    tracking()->LogTrackingEvent("TEST_EVENT", TrackingAssistant::DEVICE);
    EXPECT_EQ(events->events.back().params["IS_FIRST_SESSION"], "True");
    EXPECT_EQ(events->events.back().params["IS_PUSH_ALLOWED"], "True");
    // Changed while the tracker is running: the next event already says False, so the setting is
    // read for each event and not kept from the start.
    NotificationAssistant::main->SetNotificationOn(false);
    tracking()->LogTrackingEvent("TEST_EVENT", TrackingAssistant::DEVICE);
    EXPECT_EQ(events->events.back().params["IS_PUSH_ALLOWED"], "False");
}

// The watched flag follows extraVideoDone of the running level session. In these rows the paid
// flag is False for one coin continue and True for two.
TEST_F(TrackingTest, DidPlayerEverTellsOfTheContinuesOfTheLevelSession) {
    Start();
    struct Case {
        bool video;
        int coinContinues;
        const char* watched;
        const char* paid;
    } cases[] = {
        {false, 0, "False", "False"},
        {true, 0, "True", "False"},
        {false, 1, "False", "False"},
        {true, 2, "True", "True"},
    };
    // Lifetime counters say nothing here: only this level session counts.
    AchievementManager::instance->AddAchievementProgress(AM::PAY_COUNT, 3);
    AchievementManager::instance->AddAchievementProgress(AM::PLAYER_TOTAL_RV_AD_COUNT, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.coinContinues) + " coin continues, video " + std::to_string(c.video));
        session->extraVideoDone = c.video;
        session->extraReviveCount = c.coinContinues;
        TrackingAssistant::EventCoinConsumed(200, "revive", "purchase");
        EXPECT_EQ(events->events.back().params["DID_PLAYER_EVER_WATCH_REWARD_AD"], c.watched);
        EXPECT_EQ(events->events.back().params["DID_PLAYER_EVER_PAY"], c.paid);
    }
    GameObject::Destroy(session->gameObject);  // no session: nothing was done in one
    session = nullptr;
    // Destroying the object takes effect with the next frame. Without it the session could still
    // be found and the check for no session would be meaningless.
    run.RunFrames(1);
    ASSERT_EQ(SessionAssistant::main, nullptr);
    TrackingAssistant::EventCoinConsumed(200, "revive", "purchase");
    EXPECT_EQ(events->events.back().params["DID_PLAYER_EVER_WATCH_REWARD_AD"], "False");
    EXPECT_EQ(events->events.back().params["DID_PLAYER_EVER_PAY"], "False");
}

// Counts full days of elapsed time, not calendar dates: 23.9 hours after 10:00 is 09:54 the next
// day and still 0, 30 hours is 1, and 49 hours is 2.
TEST_F(TrackingTest, DaysSinceInstallAreWhole24HourPeriods) {
    Start();
    for (auto [hours, days] : {std::pair{0.0, "0"}, {23.9, "0"}, {30.0, "1"}, {49.0, "2"}}) {
        SCOPED_TRACE(hours);
        // A new clock for each case, at the install time plus the hours, keeps the cases from
        // adding up. The fixture's own clock is no longer the installed one after this.
        WallClock::Install(std::make_shared<ManualClock>(
            DateTime(2026, 3, 2, 10, 0, 0, DateTimeKind::Local).AddHours(hours)));
        tracking()->LogTrackingEvent("TEST_EVENT", 0);
        EXPECT_EQ(events->events.back().params["PLAYER_DAYS_SINCE_INSTALL"], days);
    }
}

// Level numbers are padded with zeros to five digits and longer ones are kept whole: 7 gives
// LEVEL_00007, 123456 gives LEVEL_123456.
TEST_F(TrackingTest, LevelNamesAndTheHuddleLevel) {
    Start();
    for (auto [level, name] : {std::pair{7, "LEVEL_00007"}, {18, "LEVEL_00018"}, {123456, "LEVEL_123456"}})
        EXPECT_EQ(TrackingAssistant::GetLevelString(level), name);
    // The same call is made just below, at and just above level 18, and only 18 may report. A
    // level already past it stays silent, so this is a match and not a threshold.
    for (int level : {17, 18, 19}) {
        game.profile->local_profile.current_level = level;
        TrackingAssistant::EventHuddleLevel();
    }
    ASSERT_EQ(events->events.size(), 1u);
    EXPECT_EQ(events->events[0].name, "HUDDLE_LEVEL");
    EXPECT_EQ(events->events[0].params["LEVEL_ID"], "18");
    EXPECT_EQ(design->events.back().params, (json{{"eventId", "HUDDLE_LEVEL"}, {"value", 18}}));
}

// Goes through a refusal and then a grant, with a new tracker each time. The refusal leaves
// attribution and collector empty while the events sink still gets its event.
TEST_F(TrackingTest, WithoutConsentNothingReachesAttributionOrLeavesTheDevice) {
    for (bool consent : {false, true}) {
        SCOPED_TRACE(consent);
        // Fixed before Start, because bringing the tracker up with consent already sends
        // THIRD_PARTY_SHARING to attribution.
        Consent::FixForRun(consent);
        events->events.clear();
        attribution->events.clear();
        collector->events.clear();
        GameObject* previous = GameObject::FindInScene("Tracking");
        // The first pass has no tracker to remove. In the second, the frame below lets the old one
        // go before another of the same name is created.
        if (previous) GameObject::Destroy(previous);
        run.RunFrames(1);
        Start();
        TrackingAssistant::EventLoggingGameStart();
        // A transaction goes to attribution and not to the events sink, which is why that sink
        // holds one event after two reports. The name is IAP_ and the product id in capitals.
        tracking()->LogTransaction({.localizedPrice = 0.99, .isoCurrencyCode = "USD", .transactionId = "T-1"},
                                   "coin_pack_1");
        EXPECT_EQ(events->events.size(), 1u);  // kept on the device either way
        EXPECT_EQ(collector->events.size(), consent ? 1u : 0u);
        std::vector<std::string> names;
        for (const AnalyticsEvent& e : attribution->events) names.push_back(e.name);
        // The order matters: the sharing notice of the start comes before the first event.
        std::vector<std::string> expected{"THIRD_PARTY_SHARING", "GAME_STARTED", "IAP_COIN_PACK_1"};
        EXPECT_EQ(names, consent ? expected : std::vector<std::string>());
    }
    // Consent taken back: what is queued for the collector is not sent any more.
    int polls = collector->polls;
    run.RunFrames(3);
    EXPECT_EQ(collector->polls, polls + 3);
    Consent::FixForRun(false);
    run.RunFrames(3);
    EXPECT_EQ(collector->polls, polls + 3);

    // The purchase of the granted pass. It carries its own three parameters without the base set,
    // and the revenue stays a number.
    const AnalyticsEvent& purchase = attribution->events.back();
    EXPECT_EQ(purchase.params, (json{{"revenue", 0.99}, {"currency", "USD"}, {"transaction_id", "T-1"}}));
}

TEST_F(TrackingTest, NoAnswerIsNoConsent) {
    // Lifts the answer fixed in SetUp, so that the stored one counts again; nothing is stored yet.
    Consent::FixForRun(std::nullopt);
    EXPECT_FALSE(Consent::Answered());
    EXPECT_FALSE(Consent::Granted());
    Consent::Record(true);
    EXPECT_TRUE(Consent::Answered());
    EXPECT_TRUE(Consent::Granted());
    Consent::FixForRun(false);  // a run without a person overrides the stored answer
    EXPECT_FALSE(Consent::Granted());
}

// An uninitialised tracker drops events for the events sink but still passes them to attribution,
// with "Unknown" for the player. Once initialised it has an id of 32 characters, set both in the
// event's player field and in its parameters.
TEST_F(TrackingTest, BeforeInitialisationOnlyAttributionHearsAndThePlayerIsUnknown) {
    TrackingAssistant* tracking = Start(false);
    TrackingAssistant::EventLoggingGameStart();
    EXPECT_EQ(events->events.size(), 0u);
    ASSERT_EQ(attribution->events.size(), 1u);
    EXPECT_EQ(attribution->events[0].params["PLAYER_ID"], "Unknown");

    tracking->Initialize();
    run.RunFrames(2);
    std::string id = tracking->GetUserID();
    EXPECT_EQ(id.size(), 32u);
    TrackingAssistant::EventLoggingGameStart();
    ASSERT_EQ(events->events.size(), 1u);
    EXPECT_EQ(events->events[0].player, id);
    EXPECT_EQ(events->events[0].params["PLAYER_ID"], id);

    // The next start of the same player keeps the id.
    GameObject::Destroy(GameObject::FindInScene("Tracking"));
    run.RunFrames(1);
    // The new tracker comes up with the id of the destroyed one, so the id has to be stored
    // outside the component.
    EXPECT_EQ(Start()->GetUserID(), id);
}

// The crash happens in a forked child, so the abort ends that process alone and the test goes on
// to look at the file it left.
TEST_F(TrackingTest, ACrashLeavesAReportThatTheNextStartSendsOnce) {
    std::filesystem::path report = folder / "crash_report.txt";
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child must not leave this block, or it would run the rest of the tests a second time.
    // The abort makes sure of that.
    if (child == 0) {
        CrashReporter::SetUserId("player-1");
        CrashReporter::Install(report);
        std::abort();
    }
    int status = 0;
    // Waits for the child to end, so the report is complete before Start looks for it, and
    // collects the status that tells how it died.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGABRT);  // the process still dies of its signal

    // Bringing the tracker up picks up the report, sends it as APP_CRASH and removes the file.
    // Both trackers write to the same sinks, so a report sent twice would show up as two events.
    Start();
    Start();  // a second start finds nothing to send
    std::vector<AnalyticsEvent> crashes;
    for (const AnalyticsEvent& e : events->events)
        if (e.name == "APP_CRASH") crashes.push_back(e);
    ASSERT_EQ(crashes.size(), 1u);
    EXPECT_EQ(crashes[0].params["SIGNAL"], "signal 6 (ABRT)");
    std::string text = crashes[0].params["REPORT"];
    EXPECT_NE(text.find("player player-1\n"), std::string::npos);
    EXPECT_GT(std::count(text.begin(), text.end(), '\n'), 3);  // a backtrace follows
    EXPECT_FALSE(std::filesystem::exists(report));
    // The collector gets the crash too, and once only, as consent is granted in this test.
    EXPECT_EQ(collector->events.size(), 1u);
}

TEST(JsonLinesSinkTest, WritesOneLinePerEventAndKeepsTwoOlderGenerations) {
    TempFolder folder;
    // The second argument is the size in bytes that a file may reach before the sink starts a new
    // one.
    JsonLinesSink sink(folder / "events.jsonl", 200);
    AnalyticsEvent event{
        .time = "2026-03-02T10:00:00.000Z", .name = "GAME_STARTED", .params = {{"LEVEL_ID", "7"}}};
    // The event names no player, and the expected line has no entry for one.
    sink.Write(event);
    EXPECT_EQ(
        folder.Read("events.jsonl"),
        "{\"t\":\"2026-03-02T10:00:00.000Z\",\"event\":\"GAME_STARTED\",\"params\":{\"LEVEL_ID\":\"7\"}}\n");
    // Each line is 84 bytes: two fit in 200, so every third starts a new file.
    for (int i = 0; i < 11; ++i) sink.Write(event);
    auto lines = [&](const std::string& name) {
        std::string text = folder.Read(name);
        return std::count(text.begin(), text.end(), '\n');
    };
    // Twelve events were written, two to a file. The current file holds the 11th and 12th, .1 the
    // 9th and 10th, .2 the 7th and 8th; the first six are gone.
    EXPECT_EQ(lines("events.jsonl"), 2);
    EXPECT_EQ(lines("events.jsonl.1"), 2);
    EXPECT_EQ(lines("events.jsonl.2"), 2);
    EXPECT_FALSE(std::filesystem::exists(folder / "events.jsonl.3"));
}

}  // namespace
