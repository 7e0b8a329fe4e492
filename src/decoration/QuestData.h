#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

// Where a quest stands (read as QuestData::QuestStatus).
enum class QuestStatus { NONE = 0, OPEN = 1, STANDBY = 2, MATCHED = 3, COMPLETE = 4 };

// One decoration quest: restoring one object of one room for a price in gems. Complete before the
// quest table holds it by value.
struct QuestInfo {
    int Id = 0;
    std::vector<int> CompleteOpenQuest;
    std::string CompleteRoomKey;
    int NeedGems = 0;
    QuestStatus status = QuestStatus::NONE;
};

// The quest table and its status rules, as the room and the profile see it.
class IQuest {
public:
    virtual ~IQuest() = default;
    virtual QuestInfo* GetQuestInfo(const std::string& key) = 0;
    virtual std::vector<QuestInfo*> GetShowingQuestInfoList() = 0;
    virtual std::vector<QuestInfo*> GetMatchedQuestInfoList() = 0;
    // Marks the stored completions at start; an empty map opens the first quest (a new player).
    virtual void UpdateQuest(const std::map<int, int>& completeData) = 0;
    // Completes a quest (recording it in completions when given, the profile's record of them);
    // the quests it opened.
    virtual std::vector<QuestInfo*> SetQuestComplete(int id, std::map<int, int>* completions) = 0;
    // Each available quest becomes MATCHED when gemCount covers its price, OPEN otherwise.
    virtual void UpdateMatchedQuest(int gemCount) = 0;
};

class QuestData : public IQuest {
public:
    using QuestStatus = ::QuestStatus;
    enum class DecoName { Room1 = 0, Room2 = 1, Room3 = 2, Room4 = 3, Room5 = 4 };

    static constexpr int DecoDefaulId = 0;
    static constexpr int StartId_A = 1000;
    static constexpr const char* keyPrefix = "Quest_";
    static constexpr const char* LastDecoName = "Room5";

    // Raised at the end of every UpdateMatchedQuest (the tab's badge listens); a listener keeps the
    // number it was given to leave again. Cleared by the engine's reset.
    static int AddMainQuestUpdate(std::function<void()> listener);
    static void RemoveMainQuestUpdate(int listener);

    // The quests in the order of the data file, each with its key.
    std::vector<std::pair<std::string, QuestInfo>> questInfo;

    static std::string Key(int id) { return keyPrefix + std::to_string(id); }
    static bool IsShowing(QuestStatus status) {
        return status == QuestStatus::OPEN || status == QuestStatus::STANDBY ||
               status == QuestStatus::MATCHED;
    }
    static const char* StatusName(QuestStatus status);

    // Takes the table when it holds a quest; an empty one leaves the table as it was.
    void UpdateQuestInfo(std::vector<std::pair<std::string, QuestInfo>> data);
    QuestInfo* GetQuestInfo(int id) { return GetQuestInfo(Key(id)); }

    QuestInfo* GetQuestInfo(const std::string& key) override;
    std::vector<QuestInfo*> GetShowingQuestInfoList() override;
    std::vector<QuestInfo*> GetMatchedQuestInfoList() override;
    void UpdateQuest(const std::map<int, int>& completeData) override;
    std::vector<QuestInfo*> SetQuestComplete(int id, std::map<int, int>* completions) override;
    void UpdateMatchedQuest(int gemCount) override;
};
