#pragma once
#include <functional>
#include <vector>

#include "platform/engine/Component.h"

// The game's advertising. For now a stand-in that needs no ad network: a rewarded video "plays"
// for a moment and ends as videoOutcome says (watched to the end unless a test says otherwise);
// interstitials are not shown.
class AdsAssistantS : public Component {
public:
    enum class RewardStatus { READY = 0, STARTED = 1, REWARED = 2, CLOSED = 3, FAIL = 4 };
    enum class Placement {
        DefaultInterstitial = 0,
        DefaultRewardedVideo = 1,
        Startup = 2,
        Home_Screen = 3,
        Main_Menu = 4,
        Game_Screen = 5,
        Achievements = 6,
        Level_Complete = 7,
        Level_Start = 8,
        Turn_Complete = 9,
        Quests = 10,
        Pause = 11,
        IAP_Store = 12,
        Item_Store = 13,
        Game_Over = 14,
        LeaderBoard = 15,
        Settings = 16,
        Quit = 17,
        Extra_Moves = 18,
        Extra_Life = 19,
        Double_Reward = 20,
        Extra_Booster = 21,
        Revive = 22,
        Double_Coins = 23,
        GetTile = 24,
        Hourly_Reward = 25,
    };

    static AdsAssistantS* main;
    // How long the stand-in video plays, in real seconds.
    static constexpr float videoSeconds = 1.0f;

    RewardStatus rewardStatus = RewardStatus::READY;
    Placement current_placement_rewarded = Placement::DefaultRewardedVideo;
    RewardStatus videoOutcome = RewardStatus::REWARED;
    // Raised with the new availability whenever a rewarded video becomes available or stops being.
    static std::vector<std::function<void(bool)>> onVideoAvailabilityChanged;

    bool RewardedVideoAvailability() const { return videoAvailable; }
    void SetVideoAvailable(bool available);

    // Called by the start-up. The stand-in has no ad network to bring up.
    void Initialize() {}
    // The caller waits on it, then pays only when rewardStatus is REWARED.
    Routine ShowRewardVideo(Placement placement);
    // A counted interstitial request between levels.
    void ShowInterstitial(Placement placement, bool showNow);

protected:
    void Awake() override { main = this; }
    void OnDestroy() override {
        if (main == this) main = nullptr;
    }

private:
    bool videoAvailable = true;
};
