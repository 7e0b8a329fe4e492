#include "SceneFixture.h"
#include "EngineFixture.h"
#include "app/Scene.h"
#include "board/Level.h"
#include "board/SessionAssistant.h"
#include "platform/engine/Text.h"
#include "play_ui/CoinBubble.h"
#include "profile/ProfileAssistant.h"
#include "rewards/BonusTab.h"
#include "rewards/WinReward.h"
#include "screens/CPanel.h"
#include "screens/ItemCounter.h"
#include "screens/UIAssistant.h"
#include "store/AdsAssistantS.h"

namespace {

class Rewards : public EngineTest {
protected:
    GameContext* game = nullptr;  // the scene's

    void SetUp() override {
        game = &BuildScene({.ads = "ok"});  // the desktop's sandbox ad network, its test advertisement on the screen
        SessionAssistant::main->TestMode = true;  // pages driven by the test, not by the start-up
        AdsAssistantS::main->Initialize();
        run.RunFrames(2);
    }
    // The sandbox's test advertisement plays to its end and the busy panel goes.
    void WatchVideo() {
        run.RunFrames(1);
        ASSERT_TRUE(run.RunUntil([] { return !TestScene().pages->GetPanelVisible("LoadingSimple"); }, 10));
    }
    int& coins() { return TestScene().profile->local_profile["coins"]; }
    std::string Page() { return TestScene().pages->CurrentPage.value_or(""); }
    void Show(const std::string& page) {
        ASSERT_TRUE(run.RunUntil([] { return CPanel::uiAnimation == 0; }, 2));
        TestScene().pages->ShowPage(page);
        ASSERT_EQ(Page(), page);
        run.RunFor(0.5f);
    }
    WinReward* win() { return GameObject::FindInScene("YouWin")->GetComponentInChildren<WinReward>(true); }
};

TEST_F(Rewards, AFirstClearPays50AReplay5AndEachWinPaysOnce) {
    struct Case {
        bool firstClear;
        int coins;
    } cases[] = {{true, 50}, {false, 5}};
    for (auto& c : cases) {
        Show("Field");
        SessionAssistant::Reset();
        SessionAssistant::main->isFirstClear = c.firstClear;
        int before = coins();
        Show("YouWin");
        EXPECT_EQ(coins() - before, c.coins);
        Show("Field");
        Show("YouWin");  // shown again for the same win
        EXPECT_EQ(coins() - before, c.coins);
    }
}

// The win's coins are kept at once, but the counters, the win page's and the level's beneath it,
// count up together only as the coins land on them.
TEST_F(Rewards, TheCoinCountersCountUpAsTheWinsCoinsLand) {
    Show("Field");
    SessionAssistant::Reset();
    SessionAssistant::main->isFirstClear = true;
    const std::string before = std::to_string(coins());
    ASSERT_TRUE(run.RunUntil([] { return CPanel::uiAnimation == 0; }, 2));
    TestScene().pages->ShowPage("YouWin");
    Text* onWin = GameObject::FindInScene("YouWin")->Find("Coins/Count")->GetComponent<Text>();
    Text* onField = GameObject::FindInScene("Field")->Find("Top/Coins/Count")->GetComponent<Text>();
    run.RunFor(0.2f);
    EXPECT_EQ(onWin->text, before);
    EXPECT_EQ(onField->text, before);
    ASSERT_TRUE(run.RunUntil([&] { return onWin->text != before; }, CoinBubble::longestFlight + 1));
    run.RunFor(ItemCounter::countUpSeconds + 0.5f);
    EXPECT_EQ(onWin->text, std::to_string(coins()));
    EXPECT_EQ(onField->text, onWin->text);
}

TEST_F(Rewards, DoublingPaysTheSameAgainOnce) {
    SessionAssistant::Reset();
    SessionAssistant::main->isFirstClear = true;
    int before = coins();
    Show("YouWin");
    EXPECT_EQ(win()->txtBonusCoins->text, "x 50");
    win()->OnClickDouble();
    WatchVideo();
    EXPECT_EQ(coins() - before, 100);
    EXPECT_EQ(win()->txtBonusCoins->text, "x 100");  // what the level paid in all
    EXPECT_TRUE(SessionAssistant::main->doubleCoinsDone);
    EXPECT_FALSE(win()->bntDouble->interactable);
    win()->OnClickDouble();
    WatchVideo();
    EXPECT_EQ(coins() - before, 100);
    EXPECT_FALSE(TestScene().pages->GetPanelVisible("LoadingSimple"));
}

TEST_F(Rewards, AChestOpensOnlyFromItsLevel) {
    GameObject* o = GameObject::Create("chest");
    auto* chest = o->AddComponent<Bonus>(*game);
    chest->reward = {30, "coins", 100, RewardType::Level};
    for (auto [level, page] : {std::pair{29, "NeedMoreClear"}, std::pair{30, "Reward"}}) {
        TestScene().profile->local_profile.current_level = level;
        ASSERT_TRUE(run.RunUntil([] { return CPanel::uiAnimation == 0; }, 2));
        chest->OnClick();
        EXPECT_EQ(Page(), page) << level;
        Show("LevelList");
    }
}

TEST_F(Rewards, ALevelChestReturnsToTheMapOrStartsItsLevel) {
    Level::all[30] = std::make_shared<LevelProfile>();
    Level::all[30]->level = 30;
    for (const char* from : {"LevelList", "MainUI", "Field"}) {
        BonusTab::SetReward("hint", 2, RewardType::Level, 30);
        Show(from);
        int hints = TestScene().profile->local_profile["hint"];
        Show("Reward");
        GameObject::FindInScene("Reward")->GetComponentInChildren<BonusTab>()->ClaimJust();
        EXPECT_EQ(TestScene().profile->local_profile["hint"], hints + 2);
        if (std::string(from) != "Field") {
            EXPECT_EQ(Page(), "LevelList");
        } else {
            EXPECT_EQ(LevelProfile::main->level, 30);  // the chest's level starts
            EXPECT_EQ(Page(), "Loading");
        }
    }
}

TEST_F(Rewards, AZeroCountHidesTheCountAndPaysNothing) {
    BonusTab::SetReward("coins", 0, RewardType::Free, 1);
    Show("Reward");
    auto* tab = GameObject::FindInScene("Reward")->GetComponentInChildren<BonusTab>();
    EXPECT_FALSE(tab->rewardCount->gameObject->activeSelf());
    EXPECT_TRUE(tab->items->Find("coins")->activeSelf());
    EXPECT_FALSE(tab->items->Find("hint")->activeSelf());
    int before = coins();
    tab->ClaimJust();
    EXPECT_EQ(coins(), before);
    EXPECT_EQ(Page(), "LevelList");
}

}  // namespace

namespace {
TEST_F(Rewards, MapChestsStandEveryTenLevelsAndStayClaimed) {
    EXPECT_FALSE(Bonus::ChestAt(9));
    EXPECT_EQ(Bonus::ChestAt(10)->itemid, "coins");
    EXPECT_EQ(Bonus::ChestAt(50)->itemid, "hint");
    TestScene().profile->local_profile.current_level = 12;
    Show("MainUI");
    Bonus* chest = nullptr;
    for (Bonus* b : GameObject::FindInScene("Home")->GetComponentsInChildren<Bonus>())
        if (b->reward.level == 10) chest = b;
    ASSERT_NE(chest, nullptr);
    chest->OnClick();
    ASSERT_EQ(Page(), "Reward");
    run.RunFor(0.5f);
    int before = coins();
    GameObject::FindInScene("Reward")->GetComponentInChildren<BonusTab>()->ClaimJust();
    EXPECT_EQ(coins(), before + 100);
    EXPECT_TRUE(Bonus::IsClaimed(10));
    EXPECT_EQ(Page(), "LevelList");
    EXPECT_FALSE(chest->gameObject->activeSelf());
}
}  // namespace
