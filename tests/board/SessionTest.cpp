#include <map>

#include "SceneFixture.h"
#include "BoardFixture.h"
#include "platform/engine/Text.h"
#include "platform/engine/Time.h"
#include "profile/ProfileAssistant.h"
#include "screens/UIAssistant.h"
#include "store/AdsAssistantS.h"

namespace {

constexpr int A = 0, B = 1, C = 2, D = 3, E = 4, F = 5, G = 6;

class Session : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        AdsAssistantS::main->Initialize();  // the start-up that would bring the ad network up stays out
    }
    SessionAssistant& session() { return *SessionAssistant::main; }
    UserProfile& profile() { return TestScene().profile->local_profile; }
    std::string Page() { return TestScene().pages->CurrentPage.value_or(""); }
    void TapAndSettle(int x) {
        Tap(Tile(0, x, 0));
        ASSERT_TRUE(Settle());
    }
    // Fills the tray with seven tiles of different colours: the level is lost.
    void Lose() {
        ASSERT_NO_FATAL_FAILURE(PlayRow({A, B, C, D, E, F, G, A, B}));
        for (int x = 0; x < 7; ++x) TapAndSettle(x);
        ASSERT_TRUE(run.RunUntil([this] { return Page() == "YouLose" && Calm(); }, 2));
    }
    // The popups pop in; their buttons answer once no panel animates.
    static bool Calm() { return CPanel::uiAnimation == 0; }
    // A continue has run to its end: the sandbox's test advertisement, three undos and the shuffle.
    void Revived() {
        ASSERT_TRUE(run.RunUntil([this] { return session().isPlaying; }, 10));
        run.RunFor(3);
        ASSERT_TRUE(session().isPlaying && session().CanIWait() && session().iteraction);
    }
};

// Next after the last level leads to the map; the continue still waiting on its video stays behind.
TEST_F(Session, TheNextLevelStopsWhatTheSessionStillRuns) {
    ASSERT_NO_FATAL_FAILURE(Lose());
    session().ReviveVideo();  // the continue waits on the sandbox's test advertisement …
    GameObject* ad = GameObject::FindInScene("TestAdvertisement");
    ASSERT_TRUE(run.RunUntil([ad] { return ad->activeInHierarchy(); }, 3));
    LevelProfile::main->level = 100000;  // no level follows this one
    session().PlayNextLevel();           // … when the player moves on
    ASSERT_TRUE(run.RunUntil([ad] { return !ad->activeInHierarchy(); }, 10));
    run.RunFor(AdsAssistantS::lateRewardGrace + 1);  // the advertisement has paid what it pays
    EXPECT_EQ(Page(), "MainUI");
    EXPECT_FALSE(session().extraVideoDone);
    EXPECT_FALSE(session().isPlaying);
}

TEST_F(Session, AWinIsNoticedSoonAfterTheLastClearAndCountsOnce) {
    profile().current_level = 1;
    int gems = profile().user_gem;
    ASSERT_NO_FATAL_FAILURE(PlayRow({A, A, A}));
    for (int x = 0; x < 3; ++x) Tap(Tile(0, x, 0));
    ASSERT_TRUE(run.RunUntil([] { return Slot::all.empty(); }, 3));
    int cleared = Time::frameCount;
    ASSERT_TRUE(run.RunUntil([this] { return !session().isPlaying; }, 1));
    EXPECT_LE(Time::frameCount - cleared, 22);  // 0.33 s and a frame or two
    ASSERT_TRUE(run.RunUntil([this] { return Page() == "YouWin"; }, 2));
    EXPECT_TRUE(session().isFirstClear);
    EXPECT_EQ(session().stars, 3);
    EXPECT_EQ(profile().current_level, 2);
    EXPECT_EQ(profile().user_gem, gems + 1);
    EXPECT_EQ(profile().GetStars(1), 3);
}

TEST_F(Session, ReplayingAnOldLevelChangesNoLevelOrGemsAndStarsOnlyRise) {
    profile().current_level = 5;
    profile().SetStars(1, 3);
    int gems = profile().user_gem;
    ASSERT_NO_FATAL_FAILURE(PlayRow({A, A, A}));
    session().stars = 1;  // a slower play earns fewer
    for (int x = 0; x < 3; ++x) Tap(Tile(0, x, 0));
    ASSERT_TRUE(run.RunUntil([this] { return Page() == "YouWin"; }, 3));
    EXPECT_FALSE(session().isFirstClear);
    EXPECT_EQ(profile().current_level, 5);
    EXPECT_EQ(profile().user_gem, gems);
    EXPECT_EQ(profile().GetStars(1), 3);
}

TEST_F(Session, CoinRevivesCost200Then300AndTheVideoDoesNotRaiseThePrice) {
    profile()["coins"] = 1000;
    ASSERT_NO_FATAL_FAILURE(Lose());
    session().ReviveVideo();
    Revived();
    EXPECT_TRUE(session().extraVideoDone);
    EXPECT_EQ(profile()["coins"], 1000);
    EXPECT_EQ(session().RevivePrice(), 200);
    for (int price : {200, 300}) {
        for (int x = 0; x < 9 && BoxAssistant::main->GetSlotCount() < 7; ++x)
            if (Tile(0, x, 0) && Tile(0, x, 0)->status == Slot::Status::Idle && Tile(0, x, 0)->activate)
                TapAndSettle(x);
        ASSERT_TRUE(run.RunUntil([this] { return Page() == "YouLose" && Calm(); }, 2));
        int before = profile()["coins"];
        session().ReviveCoins();
        Revived();
        EXPECT_EQ(before - profile()["coins"], price);
        // The field's balance counts down to what is left.
        EXPECT_EQ(GameObject::FindInScene("Field")->Find("Top/Coins/Count")->GetComponent<Text>()->text,
                  std::to_string(profile()["coins"]));
    }
}

TEST_F(Session, TooFewCoinsOpenTheCoinStoreAndChargeNothing) {
    profile()["coins"] = 150;
    ASSERT_NO_FATAL_FAILURE(Lose());
    session().ReviveCoins();
    run.RunFrames(2);
    EXPECT_EQ(Page(), "StoreCoin");
    EXPECT_EQ(profile()["coins"], 150);
    EXPECT_EQ(session().extraReviveCount, 0);
}

TEST_F(Session, AReviveReturnsTheLastThreeAndShufflesForFree) {
    for (const char* key : {"redo", "shuffle"}) profile()[key] = 0;
    ASSERT_NO_FATAL_FAILURE(Lose());
    std::vector<Slot*> lastThree(BoxAssistant::main->slots.end() - 3, BoxAssistant::main->slots.end());
    std::map<int, int> colours;  // board and tray colours together stay the same
    for (auto& [place, tile] : Slot::all) ++colours[tile->color_id];
    session().ReviveVideo();
    Revived();
    EXPECT_EQ(BoxAssistant::main->GetSlotCount(), 4);
    for (Slot* tile : lastThree) EXPECT_EQ(tile->status, Slot::Status::Idle);
    std::map<int, int> after;
    for (auto& [place, tile] : Slot::all) ++after[tile->color_id];
    EXPECT_EQ(after, colours);
    EXPECT_EQ(profile()["redo"], 0);
    EXPECT_EQ(profile()["shuffle"], 0);
    EXPECT_EQ(session().UsesOf("redo") + session().UsesOf("shuffle"), 0);
    EXPECT_EQ(Page(), "Field");
}

TEST_F(Session, PauseOpensOnlyDuringPlayOnTheField) {
    ASSERT_NO_FATAL_FAILURE(PlayRow({A, B, C}));
    ASSERT_TRUE(run.RunUntil([this] { return Page() == "Field"; }, 2));
    engine.SetApplicationPause(true);
    EXPECT_EQ(Page(), "Pause");
    EXPECT_EQ(Time::timeScale, 0);
    ASSERT_TRUE(run.RunUntil(Calm, 1));  // popups animate on real time, also while paused
    session().Continue();
    EXPECT_EQ(Page(), "Field");
    ASSERT_TRUE(run.RunUntil(Calm, 1));
    TestScene().pages->ShowPage("StoreBooster");
    ASSERT_TRUE(run.RunUntil(Calm, 1));
    engine.SetApplicationPause(true);
    EXPECT_EQ(Page(), "StoreBooster");
}

TEST_F(Session, ATimeItemRaisesTheBudgetPastItsLimit) {
    ASSERT_NO_FATAL_FAILURE(PlayRow({A, B, C}));
    LevelProfile::main->limittime = 30;
    session().timeLeft = 30;
    profile()["time"] = 1;
    session().AddExtraTime();
    EXPECT_FLOAT_EQ(session().timeLeft, 45);
    EXPECT_EQ(profile()["time"], 0);
    session().AddExtraTime();  // none left: nothing
    EXPECT_FLOAT_EQ(session().timeLeft, 45);
}

TEST_F(Session, LeavingALevelReturnsToTheMap) {
    ASSERT_NO_FATAL_FAILURE(PlayRow({A, B, C}));
    session().Quit();
    ASSERT_TRUE(run.RunUntil([this] { return Page() == "MainUI"; }, 3));
    EXPECT_FALSE(session().isPlaying);
    run.RunFrames(1);
    EXPECT_TRUE(Slot::all.empty());
}

TEST_F(Session, NextWhilePanelsAnimateDoesNothingAndABackgroundComesFirst) {
    profile().current_level = 1;
    ASSERT_NO_FATAL_FAILURE(PlayRow({A, A, A}));
    for (int x = 0; x < 3; ++x) Tap(Tile(0, x, 0));
    ASSERT_TRUE(run.RunUntil([this] { return Page() == "YouWin"; }, 3));
    ASSERT_FALSE(Calm());  // the win popup is still popping in
    session().PlayNextLevel();
    run.RunFrames(1);
    EXPECT_EQ(Page(), "YouWin");
    ASSERT_TRUE(run.RunUntil(Calm, 1));
    ProjectParameters::main->bgRewards = {{2, "Space"}};
    session().PlayNextLevel();
    EXPECT_EQ(Page(), "UnlockBackground");
    EXPECT_TRUE(profile().IsThemeBG("Space"));
}

}  // namespace
