#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/services/AdNetwork.h"
#include "utils/GameContext.h"

// The game's advertising: keeps one rewarded video and one interstitial loaded on the ad network,
// retries failed loads with growing delays, shows videos for rewards and interstitials between
// levels under their caps, stops the music while an ad covers the screen, counts watched ads and
// passes their revenue on to analytics.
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
    static std::string PlacementName(Placement placement);

    struct Options {
        // None where the game runs without ads: no video is ever offered and no interstitial shown.
        std::shared_ptr<AdNetwork> network;
        std::string rewardedUnit;
        std::string interstitialUnit;
        // Whether the player has agreed to personalised ads; without an answer they have not.
        std::function<bool()> userConsent;
    };

    static constexpr const char* keyTargetAge = "keyTagetAge";
    // How long a reward that comes just after its video hid still pays, in real seconds.
    static constexpr float lateRewardGrace = 1.5f;

    static AdsAssistantS* main;
    // Raised with true when a rewarded video becomes available and with false when a new load starts.
    static std::vector<std::function<void(bool)>> onVideoAvailabilityChanged;
    // Raised when a rewarded video asked for by ShowRewardVideo has ended, with its placement and
    // how it ended.
    static std::vector<std::function<void(Placement, RewardStatus)>> onVideoEnded;
    // Raised with "interstitial" or "rewarded" when the network puts an ad on the screen.
    static std::vector<std::function<void(const std::string&)>> onAdShown;
    // The seconds this player has had the game open, over every run.
    static constexpr const char* keyPlayedSeconds = "keyPlayedSeconds";

    AdsAssistantS(Options options, const GameContext& game);

    int interstitial_count = 0;
    RewardStatus rewardStatus = RewardStatus::READY;
    bool bRewardedShowNow = false;
    bool bInterstitialShowNow = false;
    bool bRewardedRequesting = false;
    int retryInterAttempt = 0;
    int retryRewardAttempt = 0;
    bool bRewared = false;
    int _targetAge = 18;
    bool _isInitialized = false;
    bool _isRequestALLAds = false;
    Placement current_placement_rewarded = Placement::DefaultRewardedVideo;
    // The seconds played in earlier runs, read when the network comes up.
    int playedSecondsBefore = 0;
    // The level just played was lost: the next level start shows no interstitial.
    bool afterLoss = false;

    // Called once by the start-up: brings the network up with the stored age and the consent;
    // the first loads follow.
    void Initialize();
    bool IsInitialized() const { return _isInitialized; }
    // The player accepted the terms: personalised ads with this age from now on.
    void SetHasUserConsent(int age);
    bool IsGDPRRegion() const;
    void RequestALLAds();

    // The game has an ad network: its video offers are shown (live or waiting for a video).
    bool HasNetwork() const { return options.network != nullptr; }
    bool RewardedVideoAvailability() const;
    void SetRewardedVideoAvailability(bool value);

    // The caller waits on it, then pays only when rewardStatus is REWARED. Ends with FAIL at once
    // without a network, and after wait_time_reward_ads seconds when no video arrives.
    Routine ShowRewardVideo(Placement placement);
    // A counted interstitial request (the level start makes one each time); the placement is not
    // used. None below block_interstitial_level, in the first block_interstitial_minutes of play
    // or right after a lost level; those requests are not counted.
    void ShowInterstitial(Placement placement, bool showNow);
    // Whole seconds this player has had the game open, this run included; stored at every
    // interstitial request.
    int PlayedSeconds() const;

    // The delay before the n-th retry of a failed load: 2^min(6, n) seconds.
    static float RetryDelay(int attempt);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    using Format = AdNetwork::Format;
    Routine InitializeRoutine();
    Routine PlayRewardVideo();
    Routine FirstLoads();
    Routine RetryLoad(Format format, float delay);
    Routine CloseUnlessRewarded();
    void RequestRewardBasedVideo(bool bDirect);
    void RequestInterstitial(bool bDirect);
    void LoadRewarded();
    void ShowRewarded();
    void ShowLoadedInterstitial();
    static bool NetworkReachable();

    void OnLoaded(Format format);
    void OnLoadFailed(Format format);
    void OnDisplayed(Format format);
    void OnDisplayFailed(Format format);
    void OnHidden(Format format);
    void OnRewardReceived();
    void OnRevenuePaid(Format format, const AdImpression& impression);

    Options options;
    const GameContext& game;  // the profile
    double lastPoll = -1;  // Time::realtimeSinceStartup at the last poll of the service
};
