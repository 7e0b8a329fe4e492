/*
 * Runs rewarded videos and interstitials through one ad network, from the first load to the
 * reward. Awake installs the listener, so it has to run before Initialize brings the network up;
 * the initialized callback then starts FirstLoads. From there the callbacks keep things moving: a
 * hidden ad requests its successor and a failed load schedules a retry. ShowRewardVideo suspends
 * its caller while the callbacks move rewardStatus from READY through STARTED to an end state.
 * bRewardedRequesting marks a rewarded load in flight, and bRewardedShowNow asks for it to be
 * shown on arrival.
 */
#include "store/AdsAssistantS.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "profile/AchievementManager.h"
#include "profile/ProfileAssistant.h"
#include "profile/TarselPrefs.h"
#include "services/AudioAssistant.h"
#include "services/TrackingAssistant.h"
#include "utils/ProjectParameters.h"

AdsAssistantS* AdsAssistantS::main = nullptr;
std::vector<std::function<void(bool)>> AdsAssistantS::onVideoAvailabilityChanged;
std::vector<std::function<void(const std::string&)>> AdsAssistantS::onAdShown;
std::vector<std::function<void(AdsAssistantS::Placement, AdsAssistantS::RewardStatus)>> AdsAssistantS::onVideoEnded;

namespace {
// Registers the reset during static initialisation; the comma expression gives the constant its
// value. The handler lists are static and outlive their subscribers, so a reset has to empty them
// or old callbacks would still be called.
const bool registered = (Engine::OnReset([] {
                             AdsAssistantS::main = nullptr;
                             AdsAssistantS::onVideoAvailabilityChanged.clear();
                             AdsAssistantS::onAdShown.clear();
                             AdsAssistantS::onVideoEnded.clear();
                         }),
                         true);

void Count(const char* counter) {
    if (AchievementManager::instance) AchievementManager::instance->AddAchievementProgress(counter, 1);
}

void StopMusic() {
    if (AudioAssistant::main) AudioAssistant::main->Stop();
}

void ResumeMusic() {
    if (AudioAssistant::main) AudioAssistant::main->PlayMusic(AudioAssistant::main->currentTrack);
}
}  // namespace

std::string AdsAssistantS::PlacementName(Placement placement) {
    // Indexed by the enum's numeric value, so both lists must keep the same order: Extra_Booster
    // is 21 and picks the entry at index 21. A new placement needs its name at the matching
    // position.
    static const char* const names[] = {"DefaultInterstitial",
                                        "DefaultRewardedVideo",
                                        "Startup",
                                        "Home_Screen",
                                        "Main_Menu",
                                        "Game_Screen",
                                        "Achievements",
                                        "Level_Complete",
                                        "Level_Start",
                                        "Turn_Complete",
                                        "Quests",
                                        "Pause",
                                        "IAP_Store",
                                        "Item_Store",
                                        "Game_Over",
                                        "LeaderBoard",
                                        "Settings",
                                        "Quit",
                                        "Extra_Moves",
                                        "Extra_Life",
                                        "Double_Reward",
                                        "Extra_Booster",
                                        "Revive",
                                        "Double_Coins",
                                        "GetTile",
                                        "Hourly_Reward"};
    return names[static_cast<int>(placement)];
}

// Callers increment the attempt first, so the first retry waits 2 seconds and the second 4. From
// the sixth on the delay stays at 64 seconds.
float AdsAssistantS::RetryDelay(int attempt) {
    return std::pow(2.f, static_cast<float>(std::min(6, attempt)));
}

AdsAssistantS::AdsAssistantS(Options options, const GameContext& game)
    : options(std::move(options)), game(game) {}

// Sets main even without a network, so other code can still ask HasNetwork and receive a FAIL from
// ShowRewardVideo.
void AdsAssistantS::Awake() {
    main = this;
    if (!options.network) return;
    options.network->SetListener({
        .initialized =
            [this] {
                _isInitialized = true;
                StartRoutine(FirstLoads());
            },
        .loaded = [this](Format f) { OnLoaded(f); },
        .loadFailed = [this](Format f) { OnLoadFailed(f); },
        .displayed = [this](Format f) { OnDisplayed(f); },
        .displayFailed = [this](Format f) { OnDisplayFailed(f); },
        .hidden = [this](Format f) { OnHidden(f); },
        .rewardReceived = [this] { OnRewardReceived(); },
        .revenuePaid = [this](Format f, const AdImpression& impression) { OnRevenuePaid(f, impression); },
    });
}

// The listener's callbacks capture this, and the network is shared and may outlive the component,
// so they are replaced by empty ones here.
void AdsAssistantS::OnDestroy() {
    if (options.network) options.network->SetListener({});
    if (main == this) main = nullptr;
}

void AdsAssistantS::Update() {
    if (options.network) options.network->Poll(Time::RealStepSince(lastPoll));
}

bool AdsAssistantS::NetworkReachable() {
    return Application::internetReachable;
}

void AdsAssistantS::Initialize() {
    if (_isInitialized || !options.network) return;
    _targetAge = TarselPrefs::GetInt(keyTargetAge, 18);
    // Subtracts the clock already elapsed, because PlayedSeconds adds the whole clock back. With
    // 600 stored and the clock at 5 this becomes 595, so at clock 65 the total is 660.
    playedSecondsBefore =
        TarselPrefs::GetInt(keyPlayedSeconds, 0) - static_cast<int>(Time::realtimeSinceStartup);
    bool consent = options.userConsent && options.userConsent();
    options.network->Initialize({.userConsent = consent, .age = _targetAge});
}

// The age is stored even without a network, for the next Initialize to read. FirstLoads may be
// started before the network is up, since it waits for that itself.
void AdsAssistantS::SetHasUserConsent(int age) {
    _targetAge = age;
    TarselPrefs::SetInt(keyTargetAge, age);
    if (!options.network) return;
    options.network->SetHasUserConsent(true);
    StartRoutine(FirstLoads());
}

bool AdsAssistantS::IsGDPRRegion() const {
    return options.network && options.network->IsGDPRRegion();
}

void AdsAssistantS::RequestALLAds() {
    if (options.network) StartRoutine(FirstLoads());
}

// Runs from the initialisation and from the consent; only the first run that finds the network up loads.
Routine AdsAssistantS::FirstLoads() {
    co_await WaitUntil([this] { return _isInitialized; });
    if (_isRequestALLAds) co_return;
    // Set after the wait, with no suspension between check and set, so several waiting runs can
    // resume and only one gets to load.
    _isRequestALLAds = true;
    RequestRewardBasedVideo(false);
    RequestInterstitial(false);
}

bool AdsAssistantS::RewardedVideoAvailability() const {
    return options.network && options.network->IsReady(Format::Rewarded);
}

void AdsAssistantS::SetRewardedVideoAvailability(bool value) {
    auto handlers = onVideoAvailabilityChanged;  // a handler may subscribe another
    for (auto& handler : handlers) handler(value);
}

void AdsAssistantS::RequestRewardBasedVideo(bool bDirect) {
    if (!NetworkReachable()) return;
    // Set before the in-flight check so that a background load already running can serve a player
    // who starts waiting now. PlayRewardVideo passes true for this; background requests pass
    // false.
    bRewardedShowNow = bDirect;
    if (bRewardedRequesting) return;  // the load in flight shows itself when asked to
    LoadRewarded();
}

void AdsAssistantS::LoadRewarded() {
    bRewared = false;
    SetRewardedVideoAvailability(false);
    // Raised before the Load call, so an answer arriving inside that call clears the flag instead
    // of being overwritten by it.
    bRewardedRequesting = true;
    options.network->Load(Format::Rewarded, options.rewardedUnit);
}

void AdsAssistantS::RequestInterstitial(bool bDirect) {
    if (!NetworkReachable()) return;
    bInterstitialShowNow = bDirect;
    options.network->Load(Format::Interstitial, options.interstitialUnit);
}

void AdsAssistantS::ShowRewarded() {
    bRewared = false;
    options.network->Show(Format::Rewarded, options.rewardedUnit, PlacementName(current_placement_rewarded));
    rewardStatus = RewardStatus::STARTED;
}

void AdsAssistantS::ShowLoadedInterstitial() {
    options.network->Show(Format::Interstitial, options.interstitialUnit,
                          PlacementName(Placement::DefaultInterstitial));
}

// Resets the status first, so the result of an earlier video cannot be taken for this one. The
// handlers also hear of shows that failed without a video, and they run before the waiting caller
// resumes.
Routine AdsAssistantS::ShowRewardVideo(Placement placement) {
    rewardStatus = RewardStatus::READY;
    current_placement_rewarded = placement;
    co_await PlayRewardVideo();
    for (auto& handler : std::vector(onVideoEnded)) handler(placement, rewardStatus);
}

// Plays a ready video at once, otherwise asks for a load that shows itself on arrival. Either way
// it returns once rewardStatus has reached an end state, which the network callbacks or the
// timeout below set.
Routine AdsAssistantS::PlayRewardVideo() {
    if (!NetworkReachable() || !_isInitialized) {
        rewardStatus = RewardStatus::FAIL;
        co_return;
    }
    if (RewardedVideoAvailability()) {
        ShowRewarded();
        co_await WaitWhile([this] { return rewardStatus == RewardStatus::STARTED; });
        co_return;
    }
    RequestRewardBasedVideo(true);
    if (rewardStatus > RewardStatus::STARTED) co_return;
    // A load that never answers must not keep the player waiting under the busy panel.
    int wait = ProjectParameters::main ? ProjectParameters::main->wait_time_reward_ads : 30;
    double deadline = Time::realtimeSinceStartup + wait;
    // The deadline limits only the wait for a video to start. With a 30 second limit and the clock
    // at 100, a video starting at 125 may play on past 130, because STARTED keeps the wait going
    // regardless of time.
    co_await WaitWhile([this, deadline] {
        // The deadline passes without a change of anything: a resting game wakes for it.
        if (rewardStatus == RewardStatus::READY) Engine::WakeWithin(deadline - Time::realtimeSinceStartup);
        return rewardStatus == RewardStatus::STARTED ||
               (rewardStatus == RewardStatus::READY && Time::realtimeSinceStartup < deadline);
    });
    if (rewardStatus == RewardStatus::READY) {
        // Given up on: it must not pop up later by itself, and the next request loads afresh.
        bRewardedShowNow = false;
        bRewardedRequesting = false;
        rewardStatus = RewardStatus::FAIL;
    }
}

void AdsAssistantS::ShowInterstitial(Placement, bool showNow) {
    const ProjectParameters* parameters = ProjectParameters::main;
    if (!parameters || !game.profile) return;
    const int played = PlayedSeconds();
    // Saved ahead of the checks below, so requests they turn down still record the play time.
    TarselPrefs::SetInt(keyPlayedSeconds, played);
    // Reads and clears the loss before the level and time checks, so one loss blocks one request,
    // even if that request would have been refused anyway.
    const bool lost = std::exchange(afterLoss, false);
    if (game.profile->local_profile.current_level < parameters->block_interstitial_level) return;
    if (played < parameters->block_interstitial_minutes * 60 || lost) return;
    // With count_interstitial at 3, two requests return here and the third goes on. showNow
    // short-circuits the test, so a forced request does not raise the counter.
    if (!showNow && ++interstitial_count < parameters->count_interstitial) return;
    // The turn is spent even if no interstitial is ready; the count then starts over while one
    // loads.
    interstitial_count = 0;
    if (!options.network || !NetworkReachable()) return;
    if (options.network->IsReady(Format::Interstitial))
        ShowLoadedInterstitial();
    else
        RequestInterstitial(false);  // for a later turn, not shown now
}

// A player may have requested a rewarded video during the delay, so that format is loaded only
// when no load is running and no video is ready. Interstitials are requested without such a check.
Routine AdsAssistantS::RetryLoad(Format format, float delay) {
    co_await WaitRealtime(delay);
    if (format == Format::Interstitial) {
        options.network->Load(Format::Interstitial, options.interstitialUnit);
    } else if (!bRewardedRequesting && !RewardedVideoAvailability()) {
        LoadRewarded();
    }
}

// A reward may come just after its video hid; it still pays if it comes within the grace.
Routine AdsAssistantS::CloseUnlessRewarded() {
    co_await WaitRealtime(lateRewardGrace);
    // Changes the status only if it is still STARTED, so a reward received during the grace
    // stands.
    if (rewardStatus == RewardStatus::STARTED) rewardStatus = RewardStatus::CLOSED;
}

void AdsAssistantS::OnLoaded(Format format) {
    if (format == Format::Interstitial) {
        if (bInterstitialShowNow) {
            bInterstitialShowNow = false;
            ShowLoadedInterstitial();
        }
        retryInterAttempt = 0;
        return;
    }
    bRewardedRequesting = false;
    SetRewardedVideoAvailability(true);
    if (bRewardedShowNow) {
        // Cleared before showing, so this load satisfies one request and later background loads
        // stay off the screen.
        bRewardedShowNow = false;
        ShowRewarded();
    }
    retryRewardAttempt = 0;
}

void AdsAssistantS::OnLoadFailed(Format format) {
    if (format == Format::Interstitial) {
        StartRoutine(RetryLoad(format, RetryDelay(++retryInterAttempt)));
        return;
    }
    bRewardedRequesting = false;
    // The show that waited for this load ends; the retry must not show a video nobody asked for now.
    bRewardedShowNow = false;
    // After a video hides, the next load starts while the grace for a late reward may still be
    // running. Leaving STARTED alone keeps a failure of that new load from ending the earlier
    // show.
    if (rewardStatus != RewardStatus::STARTED) rewardStatus = RewardStatus::FAIL;
    StartRoutine(RetryLoad(format, RetryDelay(++retryRewardAttempt)));
}

int AdsAssistantS::PlayedSeconds() const {
    return playedSecondsBefore + static_cast<int>(Time::realtimeSinceStartup);
}

void AdsAssistantS::OnDisplayed(Format format) {
    StopMusic();
    const std::string kind = format == Format::Interstitial ? "interstitial" : "rewarded";
    for (auto& handler : std::vector(onAdShown)) handler(kind);
}

void AdsAssistantS::OnDisplayFailed(Format format) {
    if (format == Format::Interstitial) {
        RequestInterstitial(false);
        return;
    }
    bRewardedRequesting = false;
    // Releases a caller waiting in PlayRewardVideo before a replacement video is requested in the
    // background.
    rewardStatus = RewardStatus::FAIL;
    RequestRewardBasedVideo(false);
}

void AdsAssistantS::OnHidden(Format format) {
    if (format == Format::Interstitial) {
        RequestInterstitial(false);
        ResumeMusic();
        Count(AchievementManager::PLAYER_TOTAL_INTER_AD_COUNT);
        return;
    }
    bRewardedRequesting = false;
    // Hiding without a reward does not end the show yet: the status stays STARTED for the grace,
    // and the caller keeps waiting. If the reward came first, the status is already REWARED and no
    // grace is needed.
    if (!bRewared && rewardStatus == RewardStatus::STARTED) StartRoutine(CloseUnlessRewarded());
    RequestRewardBasedVideo(false);
    ResumeMusic();
}

void AdsAssistantS::OnRewardReceived() {
    bRewared = true;
    // Ends the wait in PlayRewardVideo whether the reward comes before the video hides or within
    // the grace after it.
    rewardStatus = RewardStatus::REWARED;
    Count(AchievementManager::PLAYER_TOTAL_RV_AD_COUNT);
    TrackingAssistant::EventRewardedVideo(PlacementName(current_placement_rewarded));
}

void AdsAssistantS::OnRevenuePaid(Format, const AdImpression& impression) {
    TrackingAssistant::LogAdRevenue(impression.network, impression.revenue, impression.adUnit,
                                    impression.placement);
}
