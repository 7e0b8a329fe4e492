#include "SceneFixture.h"
#include "EngineFixture.h"
#include "app/Scene.h"
#include "board/FieldAssistant.h"
#include "board/SessionAssistant.h"
#include "home/StageList.h"
#include "rewards/BonusTab.h"
#include "screens/LocalizedText.h"
#include "platform/engine/Audio.h"
#include "platform/engine/EventSystem.h"
#include "platform/services/PictureFiles.h"
#include "platform/services/ScriptedHttpClient.h"
#include "play_ui/ScoreStarFromMemory.h"
#include "profile/ProfileAssistant.h"
#include "screens/CPanel.h"
#include "screens/NestedScrollManager.h"
#include "screens/UIAssistant.h"
#include "store/CrossAdsAssistant.h"

namespace {

class LevelMap : public EngineTest {
protected:
    StageList* list = nullptr;
    std::shared_ptr<ScriptedHttpClient> http = std::make_shared<ScriptedHttpClient>();
    void TearDown() override { Http::Install(nullptr); }

    void Open(int currentLevel, int totalLevels = 1000, bool advert = false) {
        BuildScene({.ads = "ok"});  // with videos, so the hourly bonus is on the map
        SessionAssistant::main->TestMode = true;  // pages driven by the test, not by the start-up
        TestScene().profile->local_profile.current_level = currentLevel;
        run.RunFrames(2);
        if (advert) LoadAdvert();
        FieldAssistant::main->listedLevels = totalLevels;
        TestScene().pages->ShowPage("MainUI");
        run.RunFor(0.5f);
        list = StageList::main;
        ASSERT_EQ(list, GameObject::FindInScene("Home")->GetComponent<StageList>());
    }
    // A house ad, loaded as the start-up would.
    void LoadAdvert() {
        Http::Install(http);
        http->RespondOk("https://ads.test/a.png", PictureFiles::EncodePng(Picture(900, 240, 0xFFFFFFFFu)));
        CrossAdsAssistant& ads = *CrossAdsAssistant::main;
        ads.GenerateCrossAds(
            R"({"OneLink":[{"title":"A","img":"https://ads.test/a.png","id":"https://games.test/a"}]})");
        RoutineHandle load = ads.StartRoutine(ads.LoadCrossAds(false));
        ASSERT_TRUE(run.RunUntil([&] { return load.done(); }, 5));
        ASSERT_TRUE(ads.IsLoaded());
    }
    // What the list shows at index: "InnerAd", or the row's first level.
    std::string Item(int index) {
        ListItem* item = list->OnGetItemByIndex(*list->mLoopListView, index);
        if (!item) return "none";
        std::string what = item->templateName;
        if (what == "Stage") {
            auto* row = item->GetComponent<Stage>();
            what = std::to_string(row->levelList->GetChild(0)->GetComponent<LevelButton>()->level);
        }
        item->gameObject->SetActive(false);
        return what;
    }
};

// The advert, once one has loaded, stands two rows above the current level's row, but never first,
// under the map's top bar; the view opens a row above the current level's. Without an advert there
// is no row for it.
struct ListCase {
    int current;
    bool advert;
    int crossAd;
    std::vector<std::string> items;  // what items 0 … n show
    int top;                         // the item the view opens on, just below the top bar
};

class ListItems : public LevelMap, public testing::WithParamInterface<ListCase> {};

TEST_P(ListItems, TheAdvertStandsTwoRowsAboveTheCurrentLevel) {
    const ListCase& c = GetParam();
    Open(c.current, 1000, c.advert);
    EXPECT_EQ(list->crossAdIndex, c.crossAd);
    for (size_t i = 0; i < c.items.size(); ++i) EXPECT_EQ(Item(static_cast<int>(i)), c.items[i]) << i;
    EXPECT_EQ(list->mLoopListView->shownItems().begin()->first, std::max(0, c.top - 1));
    ListItem* opened = list->mLoopListView->shownItems().at(c.top);
    const float below = opened->GetComponent<RectTransform>()->anchoredPosition.y +
                        list->mLoopListView->GetComponent<ScrollRect>()->content->anchoredPosition.y;
    EXPECT_FLOAT_EQ(below, -180);  // its top edge meets the top bar's foot
}

INSTANTIATE_TEST_SUITE_P(CurrentLevels, ListItems,
                         testing::Values(ListCase{1, true, 1, {"1", "InnerAd", "5"}, 0},
                                         ListCase{13, true, 2, {"1", "5", "InnerAd", "9", "13"}, 2},
                                         ListCase{1, false, -1, {"1", "5", "9"}, 0},
                                         ListCase{13, false, -1, {"1", "5", "9", "13"}, 2}));

TEST_F(LevelMap, FortyLevelsMakeElevenItemsAndAFinishedPlayerSeesNoCurrentLevel) {
    Open(41, 40, true);
    EXPECT_EQ(list->totalStages, 10);
    EXPECT_EQ(list->mLoopListView->itemCount(), 11);
    EXPECT_EQ(Item(10), "37");
    EXPECT_EQ(Item(11), "none");
    for (auto& [index, item] : list->mLoopListView->shownItems()) {
        auto* row = item->GetComponent<Stage>();
        if (!row) continue;
        for (auto& child : row->levelList->children()) {
            auto* button = child->GetComponent<LevelButton>();
            if (!child->activeSelf()) continue;
            EXPECT_FALSE(button->IsLocked()) << button->level;
            EXPECT_FALSE(button->imgCurrent->activeSelf()) << button->level;
        }
    }
    auto* play = GameObject::FindInScene("Home")->Find("PlayButton")->GetComponent<PlayButton>();
    EXPECT_FALSE(play->bnt->interactable);
    EXPECT_TRUE(play->buttons[1]->activeSelf());
}

// The map holds as many levels as the episodes' version list names, read at start or later.
TEST_F(LevelMap, TheVersionListSetsTheLevelCount) {
    Open(1);
    EXPECT_EQ(list->totalLevels, static_cast<int>(FieldAssistant::main->episodever.size()) * 20);
    FieldAssistant::main->levelsListed.Emit(60);
    EXPECT_EQ(list->totalLevels, 60);
}

// Scrolled to its end, the map shows its lowest row whole above the Play button.
TEST_F(LevelMap, TheLowestRowScrollsOutFromUnderThePlayButton) {
    Open(1, 40);
    ListView& view = *list->mLoopListView;
    view.MoveToIndex(view.itemCount() - 1, 100000);  // as far as it goes
    run.RunFrames(2);
    ASSERT_FALSE(view.shownItems().empty());
    Rect lowest = view.shownItems().rbegin()->second->GetComponent<RectTransform>()->CanvasRect();
    Rect play =
        GameObject::FindInScene("Home")->Find("PlayButton")->GetComponent<RectTransform>()->CanvasRect();
    EXPECT_GE(lowest.y, play.y + play.height);
}

// Wherever the map rests, no level it shows lies under the Play button: the map ends above it.
TEST_F(LevelMap, NoLevelTheMapShowsLiesUnderThePlayButton) {
    Open(1);
    ListView& view = *list->mLoopListView;
    ScrollRect& scroll = *view.GetComponent<ScrollRect>();
    const Rect shown = scroll.viewport->CanvasRect();
    const Rect play =
        GameObject::FindInScene("Home")->Find("PlayButton")->GetComponent<RectTransform>()->CanvasRect();
    int seen = 0;
    for (float scrolled : {0.f, 150.f, 300.f, 450.f, 1234.f}) {
        scroll.content->anchoredPosition.y = scrolled;
        run.RunFrames(1);
        for (auto& [index, item] : view.shownItems()) {
            auto* row = item->GetComponent<Stage>();
            if (!row) continue;
            for (auto& child : row->levelList->children()) {
                Rect r = child->GetComponent<RectTransform>()->CanvasRect();
                float bottom = std::max(r.y, shown.y), top = std::min(r.y + r.height, shown.y + shown.height);
                if (top <= bottom) continue;  // scrolled out of the map's view
                ++seen;
                EXPECT_GE(bottom, play.y + play.height) << "level " << child->GetComponent<LevelButton>()->level
                                                        << " at " << scrolled;
            }
        }
    }
    EXPECT_GT(seen, 40);
}

// Each chapter opens with its gate: its landmark and its name, over its first row only; the road
// comes down through the gate into the row.
TEST_F(LevelMap, EachChapterOpensWithItsGate) {
    Open(23);
    TestScene().profile->local_profile.SetStars(21, 3);
    TestScene().profile->local_profile.SetStars(22, 1);
    ListView& view = *list->mLoopListView;
    view.RefreshAll();
    view.MoveToIndex(3);
    run.RunFrames(1);
    int gates = 0;
    for (auto& [index, item] : view.shownItems()) {
        auto* row = item->GetComponent<Stage>();
        const int first = row->levelList->GetChild(0)->GetComponent<LevelButton>()->level;
        EXPECT_EQ(row->gate->activeSelf(), first % 20 == 1) << first;
        const float height = item->GetComponent<RectTransform>()->sizeDelta.y;
        EXPECT_EQ(height, first % 20 == 1 ? 300 + Stage::gateHeight : 300) << first;
        if (first != 21) continue;
        ++gates;
        EXPECT_EQ(row->chapterName->GetComponent<LocalizedText>()->key, "chapter_2");
        EXPECT_EQ(row->chapterNumber->text, "Chapter 2");
        EXPECT_EQ(row->chapterStars->text, "4/60");  // the stars won in the chapter, of its twenty levels
        EXPECT_TRUE(row->landmark->sprite);
        // The first stretch of road reaches the row's top, above the gate.
        float reach = 0;
        for (auto& band : row->path->children())
            if (band->activeSelf()) {
                const RectTransform& r = *band->GetComponent<RectTransform>();
                reach = std::max(reach, r.anchoredPosition.y + r.sizeDelta.y / 2);
            }
        EXPECT_GE(reach, 150 + Stage::gateHeight);
    }
    EXPECT_EQ(gates, 1);
    EXPECT_EQ(Stage::NameKey(51), "chapter_1");  // past the last name, the names come round again
    EXPECT_EQ(Stage::ThemeOf(11), Stage::ThemeOf(1));
}

// Beside the Play button waits the earliest chest not opened yet: golden once it can be opened, a
// tap on it as on that chest; with every chest open it shows nothing.
TEST_F(LevelMap, TheNextChestWaitsBesideThePlayButton) {
    Bonus::MarkClaimed(10);
    Open(12, 40);
    auto* next = GameObject::FindInScene("Home")->Find("NextChest")->GetComponent<NextChest>();
    EXPECT_EQ(next->chest->reward.level, 20);
    EXPECT_EQ(next->level->text, "LV.20");
    EXPECT_FALSE(next->ready->activeSelf());
    EventSystem::Tap(next->chest->GetComponent<RectTransform>()->CanvasRect().center());
    run.RunFor(0.5f);
    EXPECT_EQ(TestScene().pages->CurrentPage, "NeedMoreClear");

    // Reached, it glows; claimed, the one after it takes its place; the last claimed, none is left.
    TestScene().pages->ShowPage("MainUI");
    TestScene().profile->local_profile.current_level = 41;
    run.RunFor(0.5f);
    EXPECT_TRUE(next->ready->activeSelf());
    next->chest->OnClick();
    run.RunFor(0.5f);
    GameObject::FindInScene("Reward")->GetComponentInChildren<BonusTab>()->ClaimJust();
    run.RunFor(0.5f);
    EXPECT_TRUE(next->chest->gameObject->activeSelf());
    EXPECT_EQ(next->chest->reward.level, 30);
    Bonus::MarkClaimed(30);
    Bonus::MarkClaimed(40);
    run.RunFrames(1);
    EXPECT_FALSE(next->chest->gameObject->activeSelf());
}

TEST_F(LevelMap, ButtonsShowLockedCurrentAndClearedLevels) {
    BuildScene();
    SessionAssistant::main->TestMode = true;
    UserProfile& profile = TestScene().profile->local_profile;
    profile.current_level = 3;
    profile.SetStars(1, 2);
    run.RunFrames(2);
    TestScene().pages->ShowPage("MainUI");
    run.RunFor(0.5f);
    Stage* row = StageList::main->mLoopListView->shownItems().at(0)->GetComponent<Stage>();  // levels 1-4
    auto button = [&](int j) { return row->levelList->GetChild(j)->GetComponent<LevelButton>(); };
    EXPECT_FALSE(button(0)->IsLocked());
    EXPECT_EQ(button(0)->stars->HowManyStars(), 2);
    EXPECT_TRUE(button(0)->stars->Stars[1]->activeSelf());
    EXPECT_FALSE(button(0)->stars->Stars[2]->activeSelf());
    EXPECT_TRUE(button(2)->imgCurrent->activeSelf());
    EXPECT_TRUE(button(3)->imgLocked->activeSelf());

    // A locked level answers a tap with a short shake and a knock, and opens nothing.
    RectTransform& place = *button(3)->GetComponent<RectTransform>();
    const Vector2 rest = place.anchoredPosition;
    EventSystem::Tap(button(3)->bnt->GetComponent<RectTransform>()->CanvasRect().center());
    run.RunFor(0.1f);
    EXPECT_TRUE(NullAudioOutput::installed()->Sounding("Locked"));
    EXPECT_NE(place.anchoredPosition.x, rest.x);
    run.RunFor(LevelButton::shakeSeconds);
    EXPECT_EQ(place.anchoredPosition.x, rest.x);
    EXPECT_EQ(TestScene().pages->CurrentPage, "MainUI");
    EXPECT_FALSE(TestScene().pages->IsExistStackPage());
}

TEST_F(LevelMap, ADiagonalFirstMovementScrollsTheListNotTheStrip) {
    Open(100);
    float before = list->GetComponent<ScrollRect>()->content->anchoredPosition.y;
    Vector2 p{540, 1000};
    EventSystem::PointerDown(p);
    for (int i = 1; i <= 10; ++i) {
        EventSystem::PointerMove(p + Vector2{15.f * i, 15.f * i});
        run.RunFrames(1);
    }
    EventSystem::PointerUp(p + Vector2{150, 150});
    run.RunFor(1);
    EXPECT_EQ(NestedScrollManager::main->targetIndex, 2);
    EXPECT_NE(list->GetComponent<ScrollRect>()->content->anchoredPosition.y, before);
}

}  // namespace

// A new player's map left alone: its breathing bonus glow holds still and the game rests, with at
// most the countdowns' one frame a second; the next input sets the glow going again.
TEST_F(LevelMap, LeftAloneTheMapRests) {
    Open(1, 40, true);
    run.RunFor(4);  // the coins count up, the pages settle
    Engine::SetAttended(false);
    run.RunFor(1);
    Engine::TakeRedrawRequest();
    int moving = 0, drawn = 0;
    for (int frame = 0; frame < 5 * 60; ++frame) {
        run.RunFrames(1);
        if (engine.SecondsUntilNextFrame() == 0) ++moving;
        if (Engine::TakeRedrawRequest()) ++drawn;
    }
    EXPECT_EQ(moving, 0);
    EXPECT_LE(drawn, 5);
    Engine::SetAttended(true);
    EXPECT_EQ(engine.SecondsUntilNextFrame(), 0) << "the glow breathes again";
}
