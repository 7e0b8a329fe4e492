#include <functional>
#include <string>

#include "SceneFixture.h"
#include "EngineFixture.h"
#include "app/Scene.h"
#include "board/SessionAssistant.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/services/ScriptedAdNetwork.h"
#include "profile/AchievementManager.h"
#include "profile/ProfileAssistant.h"
#include "profile/TarselPrefs.h"
#include "services/AudioAssistant.h"
#include "store/AdsAssistantS.h"
#include "utils/ProjectParameters.h"

namespace {

using Format = AdNetwork::Format;
using Status = AdsAssistantS::RewardStatus;

// The whole scene on a scripted ad network that has come up; the first loads are asked for.
class Ads : public EngineTest {
protected:
    void SetUp() override {
        BuildScene({}, {.ads = network});
        SessionAssistant::main->TestMode = true;
        ads().Initialize();
        network->Initialized();
        run.RunFrames(3);
    }
    static AdsAssistantS& ads() { return *AdsAssistantS::main; }
    static float WatchedVideos() {
        return AchievementManager::instance->GetAchieveProgress(AchievementManager::PLAYER_TOTAL_RV_AD_COUNT);
    }
    static float WatchedInterstitials() {
        return AchievementManager::instance->GetAchieveProgress(
            AchievementManager::PLAYER_TOTAL_INTER_AD_COUNT);
    }
    RoutineHandle ShowVideo() {
        return ads().StartRoutine(ads().ShowRewardVideo(AdsAssistantS::Placement::Revive));
    }
    void LoadVideo() {
        network->Loaded(Format::Rewarded);
        run.RunFrames(1);
        ASSERT_TRUE(ads().RewardedVideoAvailability());
    }
    std::shared_ptr<ScriptedAdNetwork> network = std::make_shared<ScriptedAdNetwork>();
};

TEST_F(Ads, TheNetworkComesUpWithoutConsentAndLoadsOneOfEachFormatOnce) {
    EXPECT_FALSE(network->consent.userConsent);  // no answer from the player: not personalised
    EXPECT_EQ(network->consent.age, 18);
    EXPECT_TRUE(ads().IsInitialized());
    EXPECT_EQ(network->Count("load", Format::Rewarded), 1);
    EXPECT_EQ(network->Count("load", Format::Interstitial), 1);

    ads().SetHasUserConsent(16);
    run.RunFrames(2);
    EXPECT_TRUE(network->consent.userConsent);
    EXPECT_EQ(TarselPrefs::GetInt(AdsAssistantS::keyTargetAge, 0), 16);
    EXPECT_EQ(network->Count("load", Format::Rewarded), 1);  // the first loads run once
}

// One rewarded video from the show to its end, answered by the network as the case says.
struct VideoCase {
    const char* name;
    bool loadedBefore;  // a video was ready when the player asked
    std::function<void(ScriptedAdNetwork&, HeadlessRunner&)> answer;
    Status status;
    int watched;  // the lifetime counter of rewarded videos goes up by this
};

class Video : public Ads, public testing::WithParamInterface<VideoCase> {};

TEST_P(Video, EndsWithItsStatusAndCountsOnlyAPaidVideo) {
    const VideoCase& c = GetParam();
    if (c.loadedBefore) {
        ASSERT_NO_FATAL_FAILURE(LoadVideo());
    }
    float watched = WatchedVideos();
    RoutineHandle show = ShowVideo();
    c.answer(*network, run);
    ASSERT_TRUE(run.RunUntil([&] { return show.done(); }, 5));
    EXPECT_EQ(ads().rewardStatus, c.status);
    EXPECT_EQ(WatchedVideos() - watched, c.watched);
}

void Watched(ScriptedAdNetwork& n, HeadlessRunner& run) {
    n.Displayed(Format::Rewarded);
    run.RunFor(1);
    n.Reward();
    n.Hidden(Format::Rewarded);
}

INSTANTIATE_TEST_SUITE_P(Ads, Video,
                         testing::Values(VideoCase{"Watched", true, Watched, Status::REWARED, 1},
                                         VideoCase{"LoadedWhileWaiting", false,
                                                   [](ScriptedAdNetwork& n, HeadlessRunner& run) {
                                                       n.Loaded(Format::Rewarded);
                                                       run.RunFrames(2);
                                                       Watched(n, run);
                                                   },
                                                   Status::REWARED, 1},
                                         VideoCase{"ClosedEarly", true,
                                                   [](ScriptedAdNetwork& n, HeadlessRunner&) {
                                                       n.Displayed(Format::Rewarded);
                                                       n.Hidden(Format::Rewarded);
                                                   },
                                                   Status::CLOSED, 0},
                                         VideoCase{"RewardJustAfterHidden", true,
                                                   [](ScriptedAdNetwork& n, HeadlessRunner& run) {
                                                       n.Hidden(Format::Rewarded);
                                                       run.RunFor(0.5f);
                                                       n.Reward();
                                                   },
                                                   Status::REWARED, 1},
                                         VideoCase{"DisplayFailed", true,
                                                   [](ScriptedAdNetwork& n, HeadlessRunner&) {
                                                       n.DisplayFailed(Format::Rewarded);
                                                   },
                                                   Status::FAIL, 0},
                                         VideoCase{"LoadFailed", false,
                                                   [](ScriptedAdNetwork& n, HeadlessRunner&) {
                                                       n.LoadFailed(Format::Rewarded);
                                                   },
                                                   Status::FAIL, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Ads, AVideoAskedForOfflineFailsAtOnceWithoutALoad) {
    Application::internetReachable = false;
    RoutineHandle show = ShowVideo();
    EXPECT_TRUE(show.done());
    EXPECT_EQ(ads().rewardStatus, Status::FAIL);
    EXPECT_EQ(network->Count("load", Format::Rewarded), 1);  // only the first load, made online
    Application::internetReachable = true;
}

TEST_F(Ads, AShowOnALoadThatNeverAnswersFailsAfterTheWaitAndNeverPopsUpLater) {
    ProjectParameters::main->wait_time_reward_ads = 20;
    RoutineHandle show = ShowVideo();
    run.RunFor(19.5f);
    EXPECT_FALSE(show.done());
    run.RunFor(1);
    ASSERT_TRUE(show.done());
    EXPECT_EQ(ads().rewardStatus, Status::FAIL);
    // The next show loads afresh instead of waiting on the lost load.
    show = ShowVideo();
    EXPECT_EQ(network->Count("load", Format::Rewarded), 2);
    run.RunFor(21);
    EXPECT_EQ(ads().rewardStatus, Status::FAIL);
    network->Loaded(Format::Rewarded);  // an answer turns up after all
    run.RunFrames(2);
    EXPECT_EQ(network->Count("show", Format::Rewarded), 0);
    EXPECT_TRUE(ads().RewardedVideoAvailability());
}

TEST_F(Ads, FailedLoadsRetryAfterTwoFourEightAndAtMostSixtyFourSeconds) {
    const float expected[] = {2, 4, 8, 16, 32, 64, 64};
    for (float delay : expected) {
        double failedAt = Time::realtimeSinceStartup;
        int loads = network->Count("load", Format::Rewarded);
        network->LoadFailed(Format::Rewarded);
        ASSERT_TRUE(run.RunUntil([&] { return network->Count("load", Format::Rewarded) > loads; }, 70));
        EXPECT_NEAR(network->calls.back().at - failedAt, delay, 0.05) << delay;
    }
    network->Loaded(Format::Rewarded);  // a load that arrives resets the count
    run.RunFrames(1);
    EXPECT_EQ(ads().retryRewardAttempt, 0);
    EXPECT_EQ(AdsAssistantS::RetryDelay(1), 2);
}

TEST_F(Ads, VideoAvailabilityIsAnnouncedWhenALoadStartsAndWhenItArrives) {
    std::vector<bool> heard;
    AdsAssistantS::onVideoAvailabilityChanged.push_back([&](bool value) { heard.push_back(value); });
    ASSERT_NO_FATAL_FAILURE(LoadVideo());
    RoutineHandle show = ShowVideo();
    Watched(*network, run);
    ASSERT_TRUE(run.RunUntil([&] { return show.done(); }, 5));
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));  // loaded; then the next load after the video
}

TEST_F(Ads, TheMusicStopsWhileAnAdShowsAndPlaysAgainAfter) {
    AudioAssistant& audio = *AudioAssistant::main;
    audio.SetMusicOn(true);
    audio.PlayMusic("Main");
    run.RunFor(1);
    ASSERT_TRUE(audio.music->isPlaying());
    for (Format format : {Format::Rewarded, Format::Interstitial}) {
        network->Displayed(format);
        run.RunFrames(1);
        EXPECT_FALSE(audio.music->isPlaying());
        network->Hidden(format);
        run.RunFor(1);
        EXPECT_TRUE(audio.music->isPlaying());
    }
}

// Interstitial requests at the level start, by the player's level and the caps.
TEST_F(Ads, InterstitialsShowOnEveryNthCountedRequestFromTheBlockLevel) {
    struct Case {
        int level, count, block;
        int shownOfSix;
    } cases[] = {
        {1, 2, 2, 0},                // below the block level nothing counts
        {2, 2, 2, 3},                // the 2nd, 4th and 6th
        {5, 3, 2, 2},                // a remote count of 3
        {3, 1, 2, 6},                // 1 or less: every request
        {3, 0, 2, 6}, {3, 2, 4, 0},  // a remote block level above the player
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "level " << c.level << " count " << c.count << " block " << c.block);
        TestScene().profile->local_profile.current_level = c.level;
        ProjectParameters::main->count_interstitial = c.count;
        ProjectParameters::main->block_interstitial_level = c.block;
        ProjectParameters::main->block_interstitial_minutes = 0;
        ads().interstitial_count = 0;
        int before = network->Count("show", Format::Interstitial), shown = before;
        float watched = WatchedInterstitials();
        for (int i = 0; i < 6; ++i) {
            network->Loaded(Format::Interstitial);
            run.RunFrames(1);
            ads().ShowInterstitial(AdsAssistantS::Placement::DefaultInterstitial, false);
            if (network->Count("show", Format::Interstitial) > shown) {
                ++shown;
                network->Hidden(Format::Interstitial);
            }
            run.RunFrames(1);
        }
        EXPECT_EQ(network->Count("show", Format::Interstitial) - before, c.shownOfSix);
        EXPECT_EQ(WatchedInterstitials() - watched, c.shownOfSix);
    }
}

TEST_F(Ads, ADueInterstitialWithNoneLoadedLoadsOneForLaterAndDoesNotShowIt) {
    TestScene().profile->local_profile.current_level = 12;
    ads().playedSecondsBefore = 3600;
    ads().ShowInterstitial(AdsAssistantS::Placement::DefaultInterstitial, true);
    EXPECT_EQ(network->Count("load", Format::Interstitial), 2);
    network->Loaded(Format::Interstitial);
    run.RunFrames(2);
    EXPECT_EQ(network->Count("show", Format::Interstitial), 0);
}

// The defaults keep a new player's first stretch free of interstitials: none before level 10 or
// in the first 15 minutes of play (over every run), then one on every third level start, and none
// on the start right after a lost level.
TEST_F(Ads, NewPlayersMeetNoInterstitialAndNoneFollowsALoss) {
    struct Case {
        const char* what;
        int level, playedSeconds;
        bool afterLoss;
        int shownOfSix;
    } cases[] = {
        {"level 9, an hour in", 9, 3600, false, 0},
        {"level 10, 14 minutes in", 10, 14 * 60, false, 0},
        {"level 10, 15 minutes in", 10, 15 * 60, false, 2},
        {"level 30, every start after a loss", 30, 3600, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestScene().profile->local_profile.current_level = c.level;
        ads().interstitial_count = 0;
        ads().playedSecondsBefore = c.playedSeconds - static_cast<int>(Time::realtimeSinceStartup);
        int before = network->Count("show", Format::Interstitial), shown = before;
        for (int i = 0; i < 6; ++i) {
            network->Loaded(Format::Interstitial);
            run.RunFrames(1);
            ads().afterLoss = c.afterLoss;
            ads().ShowInterstitial(AdsAssistantS::Placement::DefaultInterstitial, false);
            if (network->Count("show", Format::Interstitial) > shown) {
                ++shown;
                network->Hidden(Format::Interstitial);
            }
            run.RunFrames(1);
        }
        EXPECT_EQ(network->Count("show", Format::Interstitial) - before, c.shownOfSix);
    }
    // The time played is kept for the next run.
    EXPECT_GE(TarselPrefs::GetInt(AdsAssistantS::keyPlayedSeconds, 0), 3600);
}

// A lost level ends with the player's next start free of an interstitial; a win does not.
TEST_F(Ads, TheSessionTellsTheAdsALevelWasLost) {
    auto& events = SessionAssistant::main->events;
    events.levelEnded.Emit(12, "lose");
    EXPECT_TRUE(ads().afterLoss);
    events.levelEnded.Emit(12, "win");
    EXPECT_FALSE(ads().afterLoss);
}

}  // namespace
