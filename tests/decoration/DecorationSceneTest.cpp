#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "app/Scene.h"
#include "decoration/CheckMission.h"
#include "decoration/DataAssistantS.h"
#include "decoration/DecorationAssistant.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/World.h"
#include "platform/services/MemoryPrefsStore.h"
#include "profile/ProfileAssistant.h"
#include "profile/TarselPrefs.h"
#include "screens/NestedScrollManager.h"
#include "screens/UIAssistant.h"

namespace {

using Status = QuestData::QuestStatus;

// The whole game on the headless backend, started as a returning player on the Room page.
class DecorationSceneTest : public EngineTest {
protected:
    std::shared_ptr<MemoryPrefsStore> store = std::make_shared<MemoryPrefsStore>();

    void Start(int gems, const std::string& completed = "{}") {
        store->Set(ProfileAssistant::keyFirstPass, "3");
        store->Set(ProfileAssistant::keyCurrentLevel, "40");
        store->Set(ProfileAssistant::keyUserGem, std::to_string(gems));
        store->Set(ProfileAssistant::keyDecoComplete, completed);
        // The weekly bonus is not due, so no popup comes over the map.
        store->Set(ProfileAssistant::keyWeekReward, std::to_string(DateTime::Now().AddDays(1).ToBinary()));
        TarselPrefs::Use(store);
        BuildScene();
        bool ready =
            run.RunUntil([] { return Page() == "MainUI" && NestedScrollManager::main->initialize; }, 10);
        ASSERT_TRUE(ready) << Page();
        run.RunFrames(2);
        NestedScrollManager::main->TabClick(1);
        ASSERT_TRUE(run.RunUntil([] { return !CheckMission::all.empty(); }, 5));
        run.RunFor(1);
    }
    static std::string Page() { return UIAssistant::main->CurrentPage.value_or(""); }
    static DecorationAssistant& Room() { return *DecorationAssistant::main; }
    static Status StatusOf(int id) {
        return DataAssistantS::Instance()->questTable().GetQuestInfo(id)->status;
    }
    static int Gems() { return ProfileAssistant::main->local_profile.user_gem; }
    static CheckMission* Marker(const std::string& key) {
        for (GameObject* o : CheckMission::all)
            if (auto* m = o->GetComponent<CheckMission>(); m && m->questId == key) return m;
        return nullptr;
    }
    // A tap where the player sees the marker, through the room's own camera.
    static void TapMarker(const std::string& key) {
        CheckMission* marker = Marker(key);
        ASSERT_TRUE(marker) << key;
        auto* view = UIAssistant::main->gameObject->GetComponentInChildren<WorldView>(true);
        ASSERT_TRUE(view);
        view->FitViewport();
        EventSystem::Tap(view->camera->WorldToScreenPoint(marker->transform().position()));
    }
    static bool Badge() {
        GameObject* notice = UIAssistant::main->gameObject->Find("MainUI/TabBar/TabDecoration/Notice");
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
    ProfileAssistant::main->IncreaseGem(1);
    EXPECT_TRUE(Badge());
    UIAssistant::main->ShowPreviousPage();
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
    auto* view = UIAssistant::main->gameObject->GetComponentInChildren<WorldView>(true);
    view->FitViewport();
    Vector2 at = view->camera->WorldToScreenPoint(marker->transform().position());
    EventSystem::PointerDown(at);
    for (int step = 1; step <= 10; ++step) {
        EventSystem::PointerMove(at - Vector2{60.f * static_cast<float>(step), 0});
        run.RunFrames(1);
    }
    EventSystem::PointerUp(at - Vector2{600, 0});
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

}  // namespace
