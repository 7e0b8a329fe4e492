#include "SceneFixture.h"
#include "board/BoardFixture.h"
#include "board/Level.h"
#include "board/LevelProfile.h"
#include "play_ui/BoosterButton.h"
#include "play_ui/BoosterShop.h"
#include "play_ui/PreLevelBoosters.h"
#include "play_ui/TutorialPageTab.h"
#include "profile/ProfileAssistant.h"
#include "screens/LocalizationAssistant.h"
#include "screens/UIAssistant.h"
#include "store/AdBooster.h"
#include "store/BerryStorePurchaser.h"
#include "utils/ItemCatalogue.h"

namespace {

constexpr int A = 0, B = 1, C = 2;

class PreLevel : public BoardTest {
protected:
    UserProfile& profile() { return TestScene().profile->local_profile; }
    static std::string Page() { return TestScene().pages->CurrentPage.value_or(""); }
    static bool Calm() { return CPanel::uiAnimation == 0; }
    static SUBoosterButton* Chooser(const std::string& key) {
        return GameObject::FindInScene("LevelStart")->Find("Window/" + key)->GetComponent<SUBoosterButton>();
    }
    static GameObject* Field() { return TestScene().pages->FindPanel("Field")->gameObject; }
    // The booster explained over the level-start popup; empty while no explanation shows.
    static std::string Explained() {
        return TestScene().pages->GetPanelVisible("Tutorial_Outer") ? TutorialPageOuterTab::currentTutorial
                                                                    : "";
    }
    // Opens the level-start popup from the map and waits until it and any explanation stand still.
    void OpenLevelStart(int level) {
        TestScene().pages->ShowPage("MainUI");
        ASSERT_TRUE(run.RunUntil(Calm, 2));
        PreLevelPopup::Open(*game, level);
        run.RunFrames(1);
        ASSERT_TRUE(run.RunUntil(Calm, 2));
        run.RunFrames(2);  // a moment to read before a tap puts it away
        ASSERT_EQ(Page(), "LevelStart");
    }

    // Two floors: A A A and B B B below, C C C and A A A above them.
    void PlayTwoFloors(TutorialType tutorial = TutorialType::NONE) {
        std::vector<int3> places;
        for (int x = 0; x < 6; ++x) places.emplace_back(0, x, 0);
        for (int x = 0; x < 6; ++x) places.emplace_back(0, x, 4);
        for (int x = 0; x < 3; ++x) places.emplace_back(1, x, 4);
        LevelProfile level = MakeLevel(places, 2);
        level.limittime = 30;
        level.tutorial = tutorial;
        ASSERT_NO_FATAL_FAILURE(Play(level));
        const int bottom[] = {A, A, A, B, B, B};
        for (int x = 0; x < 6; ++x) Tile(0, x, 0)->SetColorId(bottom[x]);
        for (int x = 0; x < 6; ++x) Tile(0, x, 4)->SetColorId(x < 3 ? C : A);
        for (int x = 0; x < 3; ++x) Tile(1, x, 4)->SetColorId(A);
    }
    std::vector<int> ColoursLeft() {
        std::vector<int> colours;
        for (auto& [place, tile] : Slot::all)
            if (tile->status == Slot::Status::Idle) colours.push_back(place.floor * 100 + tile->color_id);
        std::sort(colours.begin(), colours.end());
        return colours;
    }
};

TEST_F(PreLevel, TheBagTogglesOwnedBoostersAndSendsThePlayerToTheStoreForOthers) {
    profile().current_level = 10;
    profile()["bombs"] = 2;
    profile()["time"] = 1;
    profile()["rainbow"] = 0;
    run.RunFrames(2);  // the pages wake
    ASSERT_TRUE(run.RunUntil(Calm, 2));
    PreLevelPopup::Open(*game, 12);
    ASSERT_TRUE(run.RunUntil(Calm, 1));
    ASSERT_EQ(Page(), "LevelStart");
    Chooser("bombs")->OnClick();
    Chooser("time")->OnClick();
    EXPECT_EQ(SUBoosterButton::bag, (std::vector<std::string>{"bombs", "time"}));
    EXPECT_EQ(Chooser("bombs")->boosterDesc->text, LocalizationAssistant::Phrase("pack_time"));
    Chooser("time")->OnClick();
    EXPECT_EQ(SUBoosterButton::bag, (std::vector<std::string>{"bombs"}));
    EXPECT_EQ(Chooser("bombs")->boosterDesc->text, LocalizationAssistant::Phrase("pack_bombs"));
    EXPECT_TRUE(Chooser("bombs")->selected->activeSelf());
    Chooser("rainbow")->OnClick();  // none owned
    EXPECT_EQ(SUBoosterButton::bag, (std::vector<std::string>{"bombs"}));
    EXPECT_EQ(BoosterButton::boosterSelectedId, "rainbow");
    EXPECT_EQ(Page(), "StoreBooster");
}

TEST_F(PreLevel, ABoosterBelowItsLevelIsLockedAndLeavesTheBag) {
    profile().current_level = 5;
    profile()["time"] = 1;
    run.RunFrames(2);  // the pages wake
    for (int shown = 0; shown < 2; ++shown) {
        ASSERT_TRUE(run.RunUntil(Calm, 2));
        PreLevelPopup::Open(*game, 5);
        ASSERT_TRUE(run.RunUntil(Calm, 1));
        ASSERT_EQ(Page(), "LevelStart");
        TestScene().pages->ShowPage("MainUI");
        SUBoosterButton::bag = {"time", "bombs"};  // equipped while the player's level was higher
    }
    ASSERT_TRUE(run.RunUntil(Calm, 2));
    PreLevelPopup::Open(*game, 5);
    ASSERT_TRUE(run.RunUntil(Calm, 1));
    SUBoosterButton* clock = Chooser("time");  // from level 8
    EXPECT_TRUE(clock->inactive->activeSelf());
    EXPECT_EQ(clock->txtLimitLevel->text, "LV.8");
    EXPECT_FALSE(clock->button->interactable);
    EXPECT_EQ(SUBoosterButton::bag, (std::vector<std::string>{"bombs"}));
    EXPECT_TRUE(Chooser("bombs")->equiped());
}

TEST_F(PreLevel, AnItemIsSpentWhenItsBoosterActsAndNotWhenTheLevelIsLeftBefore) {
    profile()["time"] = 2;
    SUBoosterButton::bag = {"time"};
    SUBoosterButton::Generate(Field(), *game);
    ASSERT_NO_FATAL_FAILURE(PlayTwoFloors());
    run.RunFor(0.5f);
    EXPECT_EQ(profile()["time"], 1);
    EXPECT_FLOAT_EQ(SessionAssistant::main->timeLeft, 35);  // 5 s more, past the limit
    EXPECT_EQ(SessionAssistant::main->useBooster, SessionAssistant::BOOSTER_USE::BOOSTER);
    EXPECT_EQ(SUBoosterButton::bag, (std::vector<std::string>{"time"}));  // one left: still equipped

    // Taken into a level that is left while its tutorial still runs: the next level does not take it.
    SUBoosterButton::Generate(Field(), *game);
    ASSERT_NO_FATAL_FAILURE(PlayTwoFloors(TutorialType::MATCH_BASIC));
    run.RunFor(1);
    EXPECT_EQ(profile()["time"], 1);  // boosters wait for the tutorial
    SessionAssistant::main->Quit();
    ASSERT_TRUE(run.RunUntil([] { return Page() == "MainUI" && Calm(); }, 5));
    ASSERT_NO_FATAL_FAILURE(PlayTwoFloors());
    run.RunFor(0.5f);
    EXPECT_EQ(profile()["time"], 1);
    EXPECT_TRUE(Field()->GetComponentsInChildren<SUBooster>(true).empty());

    SUBoosterButton::Generate(Field(), *game);  // the last one: spent, and out of the bag
    ASSERT_NO_FATAL_FAILURE(PlayTwoFloors());
    run.RunFor(0.5f);
    EXPECT_EQ(profile()["time"], 0);
    EXPECT_TRUE(SUBoosterButton::bag.empty());
}

TEST_F(PreLevel, ARestartFromThePauseDealsTheBoostersAgainWithoutSpendingMore) {
    profile()["time"] = 2;
    SUBoosterButton::bag = {"time"};
    SUBoosterButton::Generate(Field(), *game);
    ASSERT_NO_FATAL_FAILURE(PlayTwoFloors());
    run.RunFor(0.5f);
    ASSERT_EQ(profile()["time"], 1);
    auto saved = Level::all[1];
    Level::all[1] = LevelProfile::main;  // the restart plays this level again
    for (int restart = 0; restart < 2; ++restart) {
        SessionAssistant::main->RestartLevel();
        ASSERT_TRUE(run.RunUntil([] { return !SessionAssistant::main->isPlaying; }, 5));
        ASSERT_TRUE(run.RunUntil([] { return SessionAssistant::main->isPlaying && Slot::busyList.empty(); }, 5));
        run.RunFor(0.5f);
        EXPECT_FLOAT_EQ(SessionAssistant::main->timeLeft, 35) << restart;  // its 5 s again
        EXPECT_EQ(profile()["time"], 1) << restart;
    }
    Level::all[1] = saved;
}

TEST_F(PreLevel, TheBombClearsTheTopTripleAndTheRainbowTheMostBuriedOne) {
    struct Case {
        const char* key;
        std::vector<int> left;  // floor × 100 + colour of the tiles left
    } cases[] = {
        {"bombs", {A, A, A, B, B, B, C, C, C, A, A, A}},  // the three A on the upper floor
        {"rainbow",
         {B, B, B, C, C, C, A, A, A, 100 + A, 100 + A, 100 + A}},  // the first A of the floor below
    };
    for (const Case& c : cases) {
        profile()[c.key] = 1;
        SUBoosterButton::bag = {c.key};
        SUBoosterButton::Generate(Field(), *game);
        ASSERT_NO_FATAL_FAILURE(PlayTwoFloors());
        ASSERT_TRUE(run.RunUntil([] { return Slot::all.size() == 12 && Slot::busyList.empty(); }, 3))
            << c.key;
        std::vector<int> left = c.left;
        std::sort(left.begin(), left.end());
        EXPECT_EQ(ColoursLeft(), left) << c.key;
        EXPECT_EQ(profile()[c.key], 0);
    }
}

// --- Explanations of the boosters chosen before a level ---------------------------------------

TEST_F(PreLevel, ABoosterIsExplainedOnceOnTheFirstLevelStartAtItsUnlockWithOneToTry) {
    const int unlock = ItemCatalogue::Current().Find("bombs")->unlockLevel;
    profile().current_level = unlock - 1;
    run.RunFrames(2);  // the pages wake
    ASSERT_NO_FATAL_FAILURE(OpenLevelStart(unlock - 1));
    EXPECT_EQ(Explained(), "");

    profile().current_level = unlock;
    ASSERT_NO_FATAL_FAILURE(OpenLevelStart(unlock));
    ASSERT_EQ(Explained(), "bombs");
    GameObject* hints = GameObject::FindInScene("Tutorial_Outer")->Find("Window/Hints");
    for (auto& group : hints->children())
        EXPECT_EQ(group->activeSelf(), group->name == "bombs") << group->name;
    EXPECT_EQ(profile()["bombs"], 1);
    EXPECT_EQ(profile().explained_boosters, (std::vector<std::string>{"bombs"}));
    // A tap anywhere, a quick one on the dimmer far from the button too, puts it away.
    EventSystem::Tap({2, 2});
    ASSERT_TRUE(run.RunUntil(Calm, 1));
    EXPECT_EQ(Explained(), "");
    EXPECT_EQ(Page(), "LevelStart");
    EXPECT_TRUE(Chooser("bombs")->button->interactable);

    ASSERT_NO_FATAL_FAILURE(OpenLevelStart(unlock));
    EXPECT_EQ(Explained(), "");
    EXPECT_EQ(profile()["bombs"], 1);
}

// A player already past every unlock meets the explanations one level start at a time, in the
// order of the levels they unlock at; the button puts each away.
TEST_F(PreLevel, APlayerPastTheUnlocksHasThemExplainedOneLevelStartAtATime) {
    profile().current_level = 30;
    run.RunFrames(2);
    std::vector<std::string> shown;
    for (int opened = 0; opened < 4; ++opened) {
        ASSERT_NO_FATAL_FAILURE(OpenLevelStart(30));
        shown.push_back(Explained());
        if (shown.back().empty()) continue;
        GameObject::FindInScene("Tutorial_Outer")
            ->Find("Window/Hints/" + shown.back() + "/Hint/Ok")
            ->GetComponent<Button>()
            ->Click();
        ASSERT_TRUE(run.RunUntil(Calm, 1));
        EXPECT_EQ(Explained(), "");
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"bombs", "rainbow", "time", ""}));
}

// Next on the win page of the level before an unlock leads to the explained level-start popup
// instead of straight into the level.
TEST_F(PreLevel, NextIntoTheLevelOfAnUnlockOpensItsLevelStartWithTheExplanation) {
    const int unlock = ItemCatalogue::Current().Find("rainbow")->unlockLevel;
    profile().current_level = unlock - 1;
    profile().explained_boosters = {"bombs"};
    LevelProfile level = MakeLevel({int3(0, 0, 0), int3(0, 1, 0), int3(0, 2, 0)});
    level.level = unlock - 1;
    ASSERT_NO_FATAL_FAILURE(Play(level));
    for (int x = 0; x < 3; ++x) Tile(0, x, 0)->SetColorId(A);
    for (int x = 0; x < 3; ++x) {
        Tap(Tile(0, x, 0));
        ASSERT_TRUE(Settle());
    }
    ASSERT_TRUE(run.RunUntil([] { return Page() == "YouWin" && Calm(); }, 5));
    ASSERT_EQ(profile().current_level, unlock);
    GameObject::FindInScene("YouWin")->Find("Window/Next")->GetComponent<Button>()->Click();
    run.RunFrames(1);
    ASSERT_TRUE(run.RunUntil(Calm, 2));
    EXPECT_EQ(Page(), "LevelStart");
    EXPECT_EQ(Explained(), "rainbow");
}

// --- The booster store ----------------------------------------------------------------------

TEST_F(PreLevel, AnEmptyBoosterOpensItsStoreWhereAPackIsBoughtForCoins) {
    ASSERT_NO_FATAL_FAILURE(PlayTwoFloors());
    profile()["hint"] = 0;
    profile()["coins"] = 300;
    GameObject::FindInScene("Field")->Find("Boosters/Hint")->GetComponent<BoosterButton>()->OnClick();
    ASSERT_TRUE(run.RunUntil(Calm, 1));
    EXPECT_EQ(Page(), "StoreBooster");
    GameObject* offers = GameObject::FindInScene("StoreBooster")->Find("Window/StoreBoosterTab");
    for (auto& card : offers->children())
        EXPECT_EQ(card->activeSelf(), card->name == "Offer_hint") << card->name;
    auto* hint = offers->Find("Offer_hint")->GetComponent<BerryStorePurchaser>();
    hint->Purchase();
    EXPECT_EQ(profile()["hint"], 3);
    EXPECT_EQ(profile()["coins"], 300 - hint->seedsCount);
    ASSERT_TRUE(run.RunUntil([] { return Page() == "Field" && Calm(); }, 2));

    TestScene().pages->StackPage("StoreBooster", true);
    ASSERT_TRUE(run.RunUntil(Calm, 1));
    hint->Purchase();  // too few coins left: the coin store opens, nothing is charged
    EXPECT_EQ(profile()["hint"], 3);
    EXPECT_EQ(profile()["coins"], 300 - hint->seedsCount);
    EXPECT_EQ(Page(), "StoreCoin");
}

// The + on each booster button opens the store on that booster's offer, however many are owned.
TEST_F(PreLevel, EachBoostersPlusOpensTheStoreOnItsOwnOffer) {
    ASSERT_NO_FATAL_FAILURE(PlayTwoFloors());
    for (auto [button, key] : {std::pair{"Undo", "redo"}, {"Hint", "hint"}, {"Shuffle", "shuffle"}}) {
        ASSERT_TRUE(run.RunUntil([] { return Page() == "Field" && Calm(); }, 2)) << key;
        Field()
            ->Find(std::string("Boosters/") + button + "/More")
            ->GetComponent<BoosterShopButton>()
            ->OnClick();
        ASSERT_TRUE(run.RunUntil(Calm, 1));
        ASSERT_EQ(Page(), "StoreBooster") << key;
        GameObject* offers = GameObject::FindInScene("StoreBooster")->Find("Window/StoreBoosterTab");
        for (auto& card : offers->children())
            EXPECT_EQ(card->activeSelf(), card->name == std::string("Offer_") + key)
                << key << " " << card->name;
        TestScene().pages->ShowPreviousPage();
    }
}

TEST_F(PreLevel, TheVideoGrantsTheBoosterItShowsOncePerLevel) {
    ASSERT_NO_FATAL_FAILURE(PlayTwoFloors());
    TestScene().pages->StackPage("StoreBooster", true);
    ASSERT_TRUE(run.RunUntil(Calm, 1));
    auto* ad = GameObject::FindInScene("StoreBooster")->Find("Window/Video")->GetComponent<AdBooster>();
    ASSERT_TRUE(ad->content->activeInHierarchy());
    std::string shown;
    for (GameObject* picture : ad->boosters)
        if (picture->activeSelf()) shown = picture->name;
    ASSERT_FALSE(shown.empty());
    int before = profile()[shown];
    ad->Claim();
    ASSERT_TRUE(run.RunUntil([] { return SessionAssistant::main->extraBoosterDone; }, 5));
    EXPECT_EQ(profile()[shown], before + 1);
    EXPECT_FALSE(ad->content->activeSelf());
    run.RunFor(1);
    ad->Claim();  // taken for this level
    run.RunFor(3);
    EXPECT_EQ(profile()[shown], before + 1);
}

// The page of a booster offers that very booster by video, and the video gives it.
TEST_F(PreLevel, TheVideoOnABoostersPageGivesThatBooster) {
    ASSERT_NO_FATAL_FAILURE(PlayTwoFloors());
    for (const char* key : {"bombs", "rainbow", "time", "redo"}) {
        SCOPED_TRACE(key);
        SessionAssistant::main->extraBoosterDone = false;
        BoosterButton::boosterSelectedId = key;
        TestScene().pages->StackPage("StoreBooster", true);
        ASSERT_TRUE(run.RunUntil(Calm, 1));
        auto* ad = GameObject::FindInScene("StoreBooster")->Find("Window/Video")->GetComponent<AdBooster>();
        for (GameObject* picture : ad->boosters) EXPECT_EQ(picture->activeSelf(), picture->name == key);
        int before = profile()[key];
        ad->Claim();
        ASSERT_TRUE(run.RunUntil([] { return SessionAssistant::main->extraBoosterDone; }, 5));
        EXPECT_EQ(profile()[key], before + 1);
        run.RunFor(1);
        TestScene().pages->ShowPreviousPage();
        ASSERT_TRUE(run.RunUntil(Calm, 1));
    }
}

}  // namespace
