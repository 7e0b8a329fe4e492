#include "EngineFixture.h"
#include "app/Scene.h"
#include "board/SessionAssistant.h"
#include "platform/engine/EventSystem.h"
#include "play_ui/ScoreStarFromMemory.h"
#include "profile/ProfileAssistant.h"
#include "screens/CPanel.h"
#include "screens/NestedScrollManager.h"
#include "screens/StageList.h"
#include "screens/UIAssistant.h"

namespace {

class LevelMap : public EngineTest {
protected:
    StageList* list = nullptr;
    void Open(int currentLevel, int totalLevels = 1000) {
        BuildScene();
        SessionAssistant::main->TestMode = true;  // pages driven by the test, not by the start-up
        ProfileAssistant::main->local_profile.current_level = currentLevel;
        run.RunFrames(2);
        StageList* stages = GameObject::FindInScene("Home")->GetComponent<StageList>();
        stages->totalLevels = totalLevels;
        UIAssistant::main->ShowPage("MainUI");
        run.RunFor(0.5f);
        list = StageList::main;
        ASSERT_EQ(list, stages);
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

// The advert stands two rows above the current level's row; the view opens on it.
struct ListCase {
    int current;
    int crossAd;
    std::vector<std::string> items;  // what items 0 … n show
};

class ListItems : public LevelMap, public testing::WithParamInterface<ListCase> {};

TEST_P(ListItems, TheAdvertStandsTwoRowsAboveTheCurrentLevel) {
    const ListCase& c = GetParam();
    Open(c.current);
    EXPECT_EQ(list->crossAdIndex, c.crossAd);
    for (size_t i = 0; i < c.items.size(); ++i) EXPECT_EQ(Item(static_cast<int>(i)), c.items[i]) << i;
    EXPECT_EQ(list->mLoopListView->shownItems().begin()->first, c.crossAd);
}

INSTANTIATE_TEST_SUITE_P(CurrentLevels, ListItems,
                         testing::Values(ListCase{1, 0, {"InnerAd", "1", "5"}},
                                         ListCase{13, 2, {"1", "5", "InnerAd", "9", "13"}}));

TEST_F(LevelMap, FortyLevelsMakeElevenItemsAndAFinishedPlayerSeesNoCurrentLevel) {
    Open(41, 40);
    EXPECT_EQ(list->totalStages, 11);
    EXPECT_EQ(Item(10), "37");
    EXPECT_EQ(Item(12), "none");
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

TEST_F(LevelMap, ButtonsShowLockedCurrentAndClearedLevels) {
    BuildScene();
    SessionAssistant::main->TestMode = true;
    UserProfile& profile = ProfileAssistant::main->local_profile;
    profile.current_level = 3;
    profile.SetStars(1, 2);
    run.RunFrames(2);
    UIAssistant::main->ShowPage("MainUI");
    run.RunFor(0.5f);
    Stage* row = StageList::main->mLoopListView->shownItems().at(1)->GetComponent<Stage>();  // levels 1-4
    auto button = [&](int j) { return row->levelList->GetChild(j)->GetComponent<LevelButton>(); };
    EXPECT_FALSE(button(0)->IsLocked());
    EXPECT_EQ(button(0)->stars->HowManyStars(), 2);
    EXPECT_TRUE(button(0)->stars->Stars[1]->activeSelf());
    EXPECT_FALSE(button(0)->stars->Stars[2]->activeSelf());
    EXPECT_TRUE(button(2)->imgCurrent->activeSelf());
    EXPECT_TRUE(button(3)->imgLocked->activeSelf());
    EXPECT_FALSE(button(3)->bnt->interactable);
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

TEST_F(LevelMap, MarkerFromALevelOn) {
    BuildScene();
    GameObject* marker = GameObject::Create("marker");
    marker->SetActive(false);
    marker->AddComponent<UIDisableLevel>()->level = 10;
    ProfileAssistant::main->local_profile.current_level = 9;
    marker->SetActive(true);
    EXPECT_FALSE(marker->activeSelf());
    ProfileAssistant::main->local_profile.current_level = 10;
    marker->SetActive(true);
    EXPECT_TRUE(marker->activeSelf());
}

}  // namespace
