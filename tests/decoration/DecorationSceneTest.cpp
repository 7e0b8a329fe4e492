#include <gtest/gtest.h>

#include <set>

#include "SceneFixture.h"
#include "EngineFixture.h"
#include "app/Scene.h"
#include "app/Settings.h"
#include "decoration/CheckMission.h"
#include "decoration/DataAssistantS.h"
#include "decoration/DecorationAssistant.h"
#include "decoration/TabGroup.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/World.h"
#include "platform/services/MemoryPrefsStore.h"
#include "profile/ProfileAssistant.h"
#include "profile/TarselPrefs.h"
#include "screens/CPanel.h"
#include "screens/NestedScrollManager.h"
#include "screens/UIAssistant.h"

namespace {

using Status = QuestData::QuestStatus;

// The whole game on the headless backend, started as a returning player on the Room page.
class DecorationSceneTest : public EngineTest {
protected:
    std::shared_ptr<MemoryPrefsStore> store = std::make_shared<MemoryPrefsStore>();

    void Start(int gems, const std::string& completed = "{}", float safeAreaTop = 0) {
        OpenMap(gems, completed, safeAreaTop);
        NestedScrollManager::main->TabClick(1);
        ASSERT_TRUE(run.RunUntil([] { return !CheckMission::all.empty(); }, 5));
        run.RunFor(1);
    }
    void OpenMap(int gems, const std::string& completed = "{}", float safeAreaTop = 0) {
        store->Set(ProfileAssistant::keyFirstPass, "3");
        store->Set(ProfileAssistant::keyCurrentLevel, "40");
        store->Set(ProfileAssistant::keyUserGem, std::to_string(gems));
        store->Set(ProfileAssistant::keyDecoComplete, completed);
        // The weekly bonus is not due, so no popup comes over the map.
        store->Set(ProfileAssistant::keyWeekReward, std::to_string(DateTime::Now().AddDays(1).ToBinary()));
        TarselPrefs::Use(store);
        Settings settings;
        settings.safeAreaTop = safeAreaTop;
        BuildScene(settings);
        bool ready =
            run.RunUntil([] { return Page() == "MainUI" && NestedScrollManager::main->initialize; }, 10);
        ASSERT_TRUE(ready) << Page();
        run.RunFrames(2);
    }
    static std::string Page() { return TestScene().pages->CurrentPage.value_or(""); }
    static DecorationAssistant& Room() { return *TestScene().room; }
    static Status StatusOf(int id) {
        return DataAssistantS::Instance()->questTable().GetQuestInfo(id)->status;
    }
    static int Gems() { return TestScene().profile->local_profile.user_gem; }
    static CheckMission* Marker(const std::string& key) {
        for (GameObject* o : CheckMission::all)
            if (auto* m = o->GetComponent<CheckMission>(); m && m->questId == key) return m;
        return nullptr;
    }
    // A tap where the player sees the marker, through the room's own camera.
    static void TapMarker(const std::string& key) {
        CheckMission* marker = Marker(key);
        ASSERT_TRUE(marker) << key;
        auto* view = TestScene().pages->gameObject->GetComponentInChildren<WorldView>(true);
        ASSERT_TRUE(view);
        view->FitViewport();
        EventSystem::Tap(view->camera->WorldToScreenPoint(marker->transform().position()));
    }
    static GameObject* ThemesPart(const std::string& path) {
        return TestScene().pages->gameObject->Find("MainUI/Strip/Content/Themes/Body/" + path);
    }
    static void TapAt(GameObject* o) {
        ASSERT_TRUE(o && o->activeInHierarchy());
        EventSystem::Tap(o->GetComponent<RectTransform>()->CanvasRect().center());
    }
    void ShowThemes() {
        NestedScrollManager::main->TabClick(3);
        run.RunFor(1.5f);
    }
    static bool Shows(GameObject* o) { return o && o->activeInHierarchy(); }
    static bool Badge() {
        GameObject* notice = TestScene().pages->gameObject->Find("MainUI/TabBar/TabDecoration/Notice");
        return notice && notice->activeSelf();
    }
};

TEST_F(DecorationSceneTest, ATapBuysTheObjectAndTheNextStartKnowsIt) {
    Start(4);
    EXPECT_EQ(Room().currentRoomKey, "Room1");
    EXPECT_TRUE(Badge());
    TapMarker("Quest_1000");
    EXPECT_TRUE(Room().IsCheckMissionProcessing());
    ASSERT_TRUE(run.RunUntil([] { return !Room().IsCheckMissionProcessing(); }, 10));
    EXPECT_EQ(StatusOf(1000), Status::COMPLETE);
    EXPECT_EQ(Gems(), 3);
    EXPECT_EQ(store->Get(ProfileAssistant::keyDecoComplete, ""), R"({"1000":0})");
    EXPECT_EQ(store->Get(ProfileAssistant::keyUserGem, ""), "3");
    // The object stands restored, and the two quests it opened have their markers.
    GameObject* rug = Room().Task("Quest_1000")->selfObject;
    EXPECT_FALSE(rug->Find("Quest_1000_Messy")->activeSelf());
    EXPECT_TRUE(rug->Find("Quest_1000_Repaired")->activeSelf());
    EXPECT_TRUE(Marker("Quest_1001") && Marker("Quest_1002"));
    EXPECT_EQ(StatusOf(1001), Status::MATCHED);  // 2 gems of the 3 left
    EXPECT_EQ(StatusOf(1002), Status::MATCHED);  // 3 gems
}

TEST_F(DecorationSceneTest, WithoutTheGemsATapAsksForMoreAndSpendsNothing) {
    Start(0);
    EXPECT_FALSE(Badge());
    TapMarker("Quest_1000");
    run.RunFor(0.5f);
    EXPECT_EQ(Page(), "NeedMoreGems");
    EXPECT_EQ(StatusOf(1000), Status::OPEN);
    EXPECT_FALSE(Room().IsCheckMissionProcessing());
    // A first clear's gem makes it affordable: the badge shows; buying it leaves nothing affordable.
    TestScene().profile->IncreaseGem(1);
    EXPECT_TRUE(Badge());
    TestScene().pages->ShowPreviousPage();
    run.RunFor(0.5f);
    Room().StartRoutine(Room().ShowObjectsRoutine("Quest_1000"));
    EXPECT_FALSE(Badge());
}

TEST_F(DecorationSceneTest, TheLastObjectOfARoomCelebratesAndOpensTheNextRoom) {
    Start(100, R"({"1000":0,"1001":0,"1002":0,"1003":0,"1004":0,"1005":0,"1006":0,"1007":0,"1008":0})");
    ASSERT_EQ(Room().currentRoomKey, "Room1");
    ASSERT_EQ(CheckMission::all.size(), 1u);
    TapMarker("Quest_1009");
    ASSERT_TRUE(run.RunUntil([] { return Room().celebrating(); }, 10));
    EXPECT_TRUE(Room().transparentView->activeSelf());
    EventSystem::BackKey();  // the back key waits for the celebration
    run.RunFor(0.5f);
    EXPECT_EQ(Page(), "MainUI");
    // Every object replays in at most 0.5 s a fade, then the bursts, the cannons and the close.
    ASSERT_TRUE(run.RunUntil([] { return Room().currentRoomKey == "Room2"; }, 30));
    EXPECT_FALSE(Room().IsCheckMissionProcessing());
    EXPECT_FALSE(Room().transparentView->activeSelf());
    EXPECT_TRUE(Marker("Quest_1010"));
    EXPECT_EQ(StatusOf(1009), Status::COMPLETE);
}

TEST_F(DecorationSceneTest, APurchaseCutShortLiftsTheCover) {
    Start(4);
    TapMarker("Quest_1000");
    run.RunFor(0.3f);
    ASSERT_TRUE(Room().transparentView->activeSelf());
    Room().gameObject->SetActive(false);
    run.RunFrames(2);
    EXPECT_FALSE(Room().IsCheckMissionProcessing());
    EXPECT_FALSE(Room().transparentView->activeSelf());
    EXPECT_EQ(StatusOf(1000), Status::COMPLETE);  // what was bought stays bought
}

TEST_F(DecorationSceneTest, ASwipeStartingOnAMarkerTurnsThePage) {
    Start(4);
    CheckMission* marker = Marker("Quest_1000");
    ASSERT_TRUE(marker);
    auto* view = TestScene().pages->gameObject->GetComponentInChildren<WorldView>(true);
    view->FitViewport();
    Vector2 at = view->camera->WorldToScreenPoint(marker->transform().position());
    // Past half a page: a drag that ends exactly on the border between two pages turns nothing.
    EventSystem::PointerDown(at);
    for (int step = 1; step <= 10; ++step) {
        EventSystem::PointerMove(at - Vector2{65.f * static_cast<float>(step), 0});
        run.RunFrames(1);
    }
    EventSystem::PointerUp(at - Vector2{650, 0});
    run.RunFor(1.5f);
    EXPECT_EQ(NestedScrollManager::main->targetIndex, 2);  // on to the map
    EXPECT_EQ(StatusOf(1000), Status::MATCHED);            // and nothing bought
}

TEST_F(DecorationSceneTest, OutOfViewTheRoomRests) {
    Start(4);
    EXPECT_TRUE(Room().RoomObject()->activeInHierarchy());
    NestedScrollManager::main->TabClick(2);
    run.RunFor(2);
    // Its markers bob for ever while they show; on the map they ask for no frames.
    EXPECT_FALSE(Room().RoomObject()->activeInHierarchy());
    NestedScrollManager::main->TabClick(1);
    run.RunFor(2);
    EXPECT_TRUE(Room().RoomObject()->activeInHierarchy());
    EXPECT_TRUE(Marker("Quest_1000"));
}

// The room's pictures: none while the player is on the map, drawn when the Room page first shows,
// let go of once it has been out of view for a while, and drawn again when it comes back.
TEST_F(DecorationSceneTest, TheRoomIsDrawnWhenItsPageShowsAndLetGoOfWhenLongHidden) {
    auto drawn = [] {
        std::set<SpriteRenderer*> markers;  // drawn by the interface's fonts, not the room's art
        for (GameObject* o : CheckMission::all)
            for (SpriteRenderer* s : o->GetComponentsInChildren<SpriteRenderer>(true)) markers.insert(s);
        int with = 0, without = 0;
        for (SpriteRenderer* s : Room().RoomObject()->GetComponentsInChildren<SpriteRenderer>(true))
            if (!markers.contains(s)) ++(s->sprite ? with : without);
        return without == 0 ? "all" : with == 0 ? "none" : "some";
    };
    OpenMap(4);
    run.RunFor(2);
    EXPECT_EQ(Room().RoomObject(), nullptr);
    NestedScrollManager::main->TabClick(1);
    ASSERT_TRUE(run.RunUntil([] { return !CheckMission::all.empty(); }, 5));
    EXPECT_STREQ(drawn(), "all");
    NestedScrollManager::main->TabClick(2);
    run.RunFor(DecorationAssistant::SECONDS_HIDDEN_BEFORE_DROP - 1);
    EXPECT_STREQ(drawn(), "all") << "a glance at the map keeps them";
    run.RunFor(5);  // the strip takes a moment to leave the room behind
    EXPECT_STREQ(drawn(), "none");
    EXPECT_TRUE(Room().Task("Quest_1000")) << "the room itself stays";
    NestedScrollManager::main->TabClick(1);
    run.RunFor(1);
    EXPECT_STREQ(drawn(), "all");
    EXPECT_TRUE(Marker("Quest_1000"));
}

TEST_F(DecorationSceneTest, TheThemesPageShowsOneTabAtATimeAndOpensOnTheTiles) {
    Start(4);
    ShowThemes();
    auto* group = ThemesPart("Tabs")->GetComponent<TabGroup>();
    ASSERT_TRUE(group);
    // Each tab in turn, and back to the first: only its area shows, only its colours are the chosen ones.
    for (int chosen : {1, 2, 0, 2}) {
        SCOPED_TRACE(chosen);
        TapAt(ThemesPart("Tabs/Tab" + std::to_string(chosen)));
        run.RunFrames(2);
        EXPECT_EQ(static_cast<int>(group->selected()), chosen);
        for (int i = 0; i < 3; ++i) {
            const TabGroup::Tab& tab = group->tabs[static_cast<size_t>(i)];
            EXPECT_EQ(tab.targetTabArea->activeSelf(), i == chosen) << i;
            EXPECT_EQ(tab.imgButton->color,
                      i == chosen ? group->colorButtonSelected : group->colorButtonUnselected);
            EXPECT_EQ(tab.txtText->color,
                      i == chosen ? group->colorTextSelected : group->colorTextUnselected);
        }
    }
    EXPECT_TRUE(Shows(ThemesPart("Area2/Room1")));
    EXPECT_FALSE(Shows(ThemesPart("Area0/TileThemes")));
    // Shown again, the page opens on the tile sets.
    TestScene().pages->ShowPage("TitleUI");
    ASSERT_TRUE(run.RunUntil([] { return Page() == "TitleUI" && CPanel::uiAnimation == 0; }, 5));
    TestScene().pages->ShowPage("MainUI");
    ASSERT_TRUE(run.RunUntil([] { return Page() == "MainUI" && CPanel::uiAnimation == 0; }, 5));
    EXPECT_EQ(group->selected(), TabGroup::TabType::Icon);
    EXPECT_TRUE(Shows(ThemesPart("Area0/TileThemes")));
    EXPECT_FALSE(Shows(ThemesPart("Area2")));
}

constexpr const char* room1Done =
    R"({"1000":0,"1001":0,"1002":0,"1003":0,"1004":0,"1005":0,"1006":0,"1007":0,"1008":0,"1009":0})";
constexpr const char* room1AllButOne =
    R"({"1000":0,"1001":0,"1002":0,"1003":0,"1004":0,"1005":0,"1006":0,"1007":0,"1008":0})";

struct RoomsTabCase {
    const char* completed;
    std::vector<std::string>
        shown;  // per room: what its card offers ("Go", "Replay", "Locked") and its count
};
class RoomsTabTest : public DecorationSceneTest, public testing::WithParamInterface<RoomsTabCase> {};

TEST_P(RoomsTabTest, EachRoomShowsWhatIsRestoredAndTheWayIn) {
    Start(4, GetParam().completed);
    ShowThemes();
    TapAt(ThemesPart("Tabs/Tab2"));
    run.RunFrames(2);
    for (int i = 0; i < 5; ++i) {
        GameObject* card = ThemesPart("Area2/Room" + std::to_string(i + 1));
        std::string seen;
        for (const char* part : {"Go", "Replay", "Locked"})
            if (Shows(card->Find(part))) seen += seen.empty() ? part : std::string("+") + part;
        seen += " " + card->Find("Count")->GetComponent<Text>()->text;
        EXPECT_EQ(seen, GetParam().shown[static_cast<size_t>(i)]) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Progress, RoomsTabTest,
    testing::Values(
        RoomsTabCase{"{}", {"Go 0 / 10", "Locked 0 / 10", "Locked 0 / 10", "Locked 0 / 10", "Locked 0 / 10"}},
        RoomsTabCase{R"({"1000":0,"1001":0,"1002":0})",
                     {"Go 3 / 10", "Locked 0 / 10", "Locked 0 / 10", "Locked 0 / 10", "Locked 0 / 10"}},
        RoomsTabCase{room1Done,
                     {"Replay 10 / 10", "Go 0 / 10", "Locked 0 / 10", "Locked 0 / 10", "Locked 0 / 10"}}));

TEST_F(DecorationSceneTest, TheRoomsTabLeadsIntoTheRoom) {
    Start(4);
    ShowThemes();
    TapAt(ThemesPart("Tabs/Tab2"));
    run.RunFrames(2);
    // A locked room leads nowhere; the room under way opens the Room page, where a purchase counts.
    TapAt(ThemesPart("Area2/Room2/Locked"));
    run.RunFor(1);
    EXPECT_EQ(NestedScrollManager::main->targetIndex, 3);
    TapAt(ThemesPart("Area2/Room1/Go"));
    run.RunFor(1.5f);
    EXPECT_EQ(NestedScrollManager::main->targetIndex, 1);
    TapMarker("Quest_1000");
    ASSERT_TRUE(run.RunUntil([] { return !Room().IsCheckMissionProcessing(); }, 10));
    EXPECT_EQ(ThemesPart("Area2/Room1/Count")->GetComponent<Text>()->text, "1 / 10");
}

TEST_F(DecorationSceneTest, AFinishedRoomCanBeWatchedAgain) {
    Start(4, room1Done);
    ASSERT_EQ(Room().currentRoomKey, "Room2");
    ShowThemes();
    TapAt(ThemesPart("Tabs/Tab2"));
    run.RunFrames(2);
    TapAt(ThemesPart("Area2/Room1/Replay"));
    run.RunFor(0.5f);
    EXPECT_EQ(NestedScrollManager::main->targetIndex, 1);
    EXPECT_EQ(Room().currentRoomKey, "Room1");
    EXPECT_TRUE(Room().celebrating());
    // Every object of the living room restores once more, and the kitchen is back with its marker.
    ASSERT_TRUE(run.RunUntil([] { return Room().currentRoomKey == "Room2"; }, 30));
    EXPECT_FALSE(Room().IsCheckMissionProcessing());
    EXPECT_TRUE(Marker("Quest_1010"));
    EXPECT_EQ(Gems(), 4);  // watching costs nothing
}

TEST_F(DecorationSceneTest, TheBackKeyWaitsForAPurchaseToEnd) {
    Start(4);
    TapMarker("Quest_1000");
    run.RunFor(0.2f);
    ASSERT_TRUE(Room().IsCheckMissionProcessing());
    EventSystem::BackKey();
    run.RunFor(0.5f);
    EXPECT_EQ(Page(), "MainUI");
    ASSERT_TRUE(run.RunUntil([] { return !Room().IsCheckMissionProcessing(); }, 10));
    EventSystem::BackKey();  // afterwards it asks before the game closes, as on the map
    ASSERT_TRUE(run.RunUntil([] { return Page() == "Quitthegame"; }, 2));
}

enum class Cut { PageLeft, RoomDisabled };
struct CutCase {
    bool celebration;
    Cut cut;
};
class CutShortTest : public DecorationSceneTest, public testing::WithParamInterface<CutCase> {};

TEST_P(CutShortTest, InputIsNeverLeftBlocked) {
    const CutCase c = GetParam();
    if (c.celebration)
        Start(100, room1AllButOne);
    else
        Start(4);
    TapMarker(c.celebration ? "Quest_1009" : "Quest_1000");
    if (c.celebration) {
        ASSERT_TRUE(run.RunUntil([] { return Room().celebrating(); }, 10));
    }
    run.RunFor(0.3f);
    ASSERT_TRUE(Room().transparentView->activeSelf());
    if (c.cut == Cut::PageLeft) {
        TestScene().pages->ShowPage("TitleUI");
        // The restoration runs on out of sight and lets go of the input when it is over.
        ASSERT_TRUE(run.RunUntil([] { return !Room().IsCheckMissionProcessing(); }, 30));
    } else {
        Room().gameObject->SetActive(false);
        run.RunFrames(2);
        EXPECT_FALSE(Room().IsCheckMissionProcessing());
        Room().gameObject->SetActive(true);
        run.RunFrames(2);
    }
    EXPECT_FALSE(Room().transparentView->activeSelf());
    // Either way the room shown is the one of the first open quest, with its marker.
    EXPECT_EQ(Room().currentRoomKey, c.celebration ? "Room2" : "Room1");
    EXPECT_TRUE(Marker(c.celebration ? "Quest_1010" : "Quest_1001"));
    if (c.cut == Cut::PageLeft) {
        ASSERT_TRUE(run.RunUntil([] { return CPanel::uiAnimation == 0; }, 5));
        TapAt(TestScene().pages->gameObject->Find("TitleUI/Play"));
        EXPECT_TRUE(run.RunUntil([] { return Page() == "MainUI"; }, 5));
    }
}

INSTANTIATE_TEST_SUITE_P(Routines, CutShortTest,
                         testing::Values(CutCase{false, Cut::PageLeft}, CutCase{true, Cut::PageLeft},
                                         CutCase{true, Cut::RoomDisabled}));

class NotchTest : public DecorationSceneTest, public testing::WithParamInterface<float> {};

TEST_P(NotchTest, TheTopsOfTheRoomAndThemesPagesStayClearOfIt) {
    const float inset = GetParam();
    Start(4, "{}", inset);
    ShowThemes();
    for (const char* path : {"Decoration/Top/Gems", "Decoration/Top/Title", "Themes/Body/Coins",
                             "Themes/Body/Title", "Themes/Body/Tabs"}) {
        SCOPED_TRACE(path);
        GameObject* o = TestScene().pages->gameObject->Find(std::string("MainUI/Strip/Content/") + path);
        ASSERT_TRUE(o);
        GameObject* page = o->parent()->parent();
        const Rect element = o->GetComponent<RectTransform>()->CanvasRect();
        const Rect whole = page->GetComponent<RectTransform>()->CanvasRect();
        // How far its edge nearest the page's top lies from that top (whichever way y runs).
        const float below =
            std::min(element.y - whole.y, whole.y + whole.height - element.y - element.height);
        EXPECT_GE(below, inset);
    }
}

INSTANTIATE_TEST_SUITE_P(Insets, NotchTest, testing::Values(0.f, 30.f, 120.f));

}  // namespace
