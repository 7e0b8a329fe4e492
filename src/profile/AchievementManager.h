#pragma once
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/DateTime.h"

// The definition of one named counter (scene data).
struct AchievementInfromation {
    std::string Key;
    bool Spoiler = false;
    bool Progression = false;  // accumulates; otherwise it can only be completed
    float ProgressGoal = 1;    // completes, and stops growing, at this value
    std::string ProgressSuffix{};
};

struct AchievementState {
    float Progress = 0;
    int LastProgressUpdate = 0;
    bool Achieved = false;
    std::string CompleteTime;  // stored date-time text of the completion, empty until then
};

// Lifetime counters by name: purchases, plays, watched ads and the install time. One instance for
// the life of the application; a later duplicate destroys its own object.
class AchievementManager : public Component {
public:
    static AchievementManager* instance;

    static constexpr const char* AchivemetKey = "achivement_key";
    static constexpr const char* PAY_COUNT = "PAY_COUNT";
    static constexpr const char* PLAYER_TOTAL_PLAY_COUNT = "PLAYER_TOTAL_PLAY_COUNT";
    static constexpr const char* PLAYER_TOTAL_RV_AD_COUNT = "PLAYER_TOTAL_RV_AD_COUNT";
    static constexpr const char* PLAYER_TOTAL_INTER_AD_COUNT = "PLAYER_TOTAL_INTER_AD_COUNT";
    static constexpr const char* INSTALLED_COMPLETED = "INSTALLED_COMPLETED";

    struct Settings {
        std::vector<AchievementInfromation> AchievementList;  // a counter's index is its stored identity
        bool AutoSave = false;  // every change is written at once; nothing else writes the counters
        bool UseFinalAchievement = false;
        std::string FinalAchievementKey{};  // completed as soon as every other counter is
    };
    explicit AchievementManager(Settings settings);

    std::vector<AchievementInfromation> AchievementList;
    std::vector<AchievementState> States;
    bool AutoSave = false;
    bool UseFinalAchievement = false;
    std::string FinalAchievementKey;

    // Keys not in AchievementList are ignored (progress and flags read as 0 and false).
    void AddAchievementProgress(const std::string& Key, float Progress);
    void Unlock(const std::string& Key);
    float GetAchieveProgress(const std::string& Key) const;
    bool GetAchieved(const std::string& Key) const;
    // The moment the counter completed; the current local time while it has not.
    DateTime GetAchievementCompleteTime(const std::string& Key) const;

    void LoadAchievementState();
    // Writes every state under "achivement_key" and flushes the store.
    void SaveAchievementState();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int IndexOf(const std::string& Key) const;
    void AddAchievementProgress(int index, float Progress);
    void Unlock(int index);
};
