#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "EngineFixture.h"
#include "content/CompressionHelper.h"
#include "decoration/DataAssistantS.h"
#include "decoration/QuestData.h"
#include "platform/engine/GameObject.h"
#include "profile/ProfileAssistant.h"

namespace {

using Status = QuestData::QuestStatus;

// Three quests of one room, then one of the next: 1000 opens 1001 and 1002, both of which open 1003.
constexpr const char* Chain = R"({
  "Quest_1000": {"Id": 1000, "CompleteOpenQuest": [1001, 1002], "CompleteRoomKey": "Room1", "NeedGems": 1},
  "Quest_1001": {"Id": 1001, "CompleteOpenQuest": [1003], "CompleteRoomKey": "Room1", "NeedGems": 3},
  "Quest_1002": {"Id": 1002, "CompleteOpenQuest": [1003], "CompleteRoomKey": "Room1", "NeedGems": 5},
  "Quest_1003": {"Id": 1003, "CompleteOpenQuest": 7, "CompleteRoomKey": "Room2", "NeedGems": -4}
})";

class QuestDataTest : public EngineTest {
protected:
    QuestData table;
    ProfileAssistant* profile = nullptr;

    void SetUp() override {
        profile = GameObject::Create("Profile")->AddComponent<ProfileAssistant>();
        std::string error;
        table.UpdateQuestInfo(DataAssistantS::ParseQuests(Chain, error));
        ASSERT_TRUE(error.empty()) << error;
    }
    std::vector<Status> Statuses() {
        std::vector<Status> all;
        for (auto& [key, info] : table.questInfo) all.push_back(info.status);
        return all;
    }
    // A purchase as the room makes it: complete, spend, re-match.
    void Buy(int id) {
        QuestInfo* quest = table.GetQuestInfo(id);
        ASSERT_TRUE(quest);
        ASSERT_GE(profile->local_profile.user_gem, quest->NeedGems);
        table.SetQuestComplete(id, &profile->local_profile.deco_complete);
        profile->local_profile.user_gem -= quest->NeedGems;
        table.UpdateMatchedQuest(profile->local_profile.user_gem);
    }
};

TEST_F(QuestDataTest, StatusesThroughPurchasesAndARestart) {
    table.UpdateQuest(profile->local_profile.deco_complete);  // a new player
    table.UpdateMatchedQuest(0);
    EXPECT_EQ(Statuses(), (std::vector{Status::OPEN, Status::NONE, Status::NONE, Status::NONE}));
    table.UpdateMatchedQuest(1);  // the first level's gem
    EXPECT_EQ(table.GetQuestInfo(1000)->status, Status::MATCHED);

    profile->local_profile.user_gem = 4;
    Buy(1000);  // 3 gems left: 1001 affordable, 1002 not
    EXPECT_EQ(Statuses(), (std::vector{Status::COMPLETE, Status::MATCHED, Status::OPEN, Status::NONE}));
    Buy(1001);  // 0 left: 1002 waits, the next room's free quest does not
    EXPECT_EQ(Statuses(), (std::vector{Status::COMPLETE, Status::COMPLETE, Status::OPEN, Status::MATCHED}));
    EXPECT_EQ(profile->local_profile.deco_complete, (std::map<int, int>{{1000, 0}, {1001, 0}}));

    // A second completion of a quest records nothing and opens nothing; a completed quest listed
    // again stays complete.
    EXPECT_TRUE(table.SetQuestComplete(1001, &profile->local_profile.deco_complete).empty());
    profile->local_profile.user_gem = 5;
    table.UpdateMatchedQuest(5);
    Buy(1002);
    EXPECT_EQ(table.GetQuestInfo(1003)->status, Status::MATCHED);

    // The next start rebuilds every status from the stored completions and the gems alone.
    QuestData restarted;
    std::string error;
    restarted.UpdateQuestInfo(DataAssistantS::ParseQuests(Chain, error));
    restarted.UpdateQuest(profile->local_profile.deco_complete);
    restarted.UpdateMatchedQuest(profile->local_profile.user_gem);
    std::vector<Status> after;
    for (auto& [key, info] : restarted.questInfo) after.push_back(info.status);
    EXPECT_EQ(after, (std::vector{Status::COMPLETE, Status::COMPLETE, Status::COMPLETE, Status::MATCHED}));
}

TEST_F(QuestDataTest, TheFileIsReadAsDataWithoutTrustingIt) {
    QuestInfo* last = table.GetQuestInfo(1003);
    ASSERT_TRUE(last);
    EXPECT_TRUE(last->CompleteOpenQuest.empty());            // a number where a list belongs opens nothing
    EXPECT_EQ(last->NeedGems, 0);                            // a price below nothing would pay the player
    EXPECT_EQ(table.questInfo.front().first, "Quest_1000");  // file order, not key order
    EXPECT_EQ(table.GetQuestInfo(4242), nullptr);
    // Completions of quests the table lacks are passed over.
    table.UpdateQuest({{4242, 0}, {1000, 0}});
    EXPECT_EQ(table.GetQuestInfo(1001)->status, Status::OPEN);
    // An empty table leaves the one there.
    table.UpdateQuestInfo({});
    EXPECT_EQ(table.questInfo.size(), 4u);
}

class QuestFileTest : public EngineTest {
protected:
    std::filesystem::path Override() { return DataAssistantS::GetDataPath(DataAssistantS::PATH_QUEST_DATA); }
    void TearDown() override { std::filesystem::remove(Override()); }
    size_t LoadedQuests() {
        DataAssistantS* data = DataAssistantS::Instance();
        data->Initialize();
        EXPECT_TRUE(data->IsInitialized());
        return data->questTable().questInfo.size();
    }
};

TEST_F(QuestFileTest, ACopyInTheDataFolderOverridesUnlessItIsDamaged) {
    const size_t shipped = LoadedQuests();
    EXPECT_EQ(shipped, 50u);
    struct Case {
        const char* name;
        std::string text;
        size_t quests;
    };
    const std::string one = R"({"Quest_1000": {"Id": 1000, "CompleteRoomKey": "Room1", "NeedGems": 2}})";
    const Case cases[] = {
        {"plain JSON", one, 1},
        {"compressed JSON", Tarsel::Compress::CompressionHelper::ZipString(one), 1},
        {"not JSON", "{\"Quest_1000\": {", shipped},
        {"Base64 that does not decompress", "QlpoOTFBWSZTWQAAAAAAAAAAAAAAAAAA", shipped},
        {"an empty object", "{}", shipped},
    };
    for (const Case& c : cases) {
        std::ofstream(Override(), std::ios::binary) << c.text;
        EXPECT_EQ(LoadedQuests(), c.quests) << c.name;
    }
}

// The shipped chain: five rooms of ten, every quest reachable from 1000, priced for about a
// thousand levels.
TEST_F(QuestFileTest, TheShippedChainLeadsThroughTheFiveRooms) {
    LoadedQuests();
    QuestData& table = DataAssistantS::Instance()->questTable();
    table.UpdateQuest({});
    int spent = 0;
    std::vector<std::string> rooms;
    for (int bought = 0; bought < 60; ++bought) {
        table.UpdateMatchedQuest(1'000'000);
        auto showing = table.GetShowingQuestInfoList();
        if (showing.empty()) break;
        QuestInfo* next = showing.front();
        if (rooms.empty() || rooms.back() != next->CompleteRoomKey) rooms.push_back(next->CompleteRoomKey);
        spent += next->NeedGems;
        table.SetQuestComplete(next->Id, nullptr);
    }
    for (auto& [key, info] : table.questInfo) EXPECT_EQ(info.status, Status::COMPLETE) << key;
    EXPECT_EQ(rooms, (std::vector<std::string>{"Room1", "Room2", "Room3", "Room4", "Room5"}));
    EXPECT_NEAR(spent, 1000, 50);
    EXPECT_EQ(table.questInfo.front().second.NeedGems, 1);  // the first level's gem buys the first object
}

}  // namespace
