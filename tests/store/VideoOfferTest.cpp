#include <algorithm>
#include <memory>
#include <string>

#include "SceneFixture.h"
#include "board/BoardFixture.h"
#include "platform/services/ScriptedAdNetwork.h"
#include "profile/ProfileAssistant.h"
#include "screens/LocalizationAssistant.h"
#include "screens/UIAssistant.h"
#include "store/AdBooster.h"
#include "store/AdsAssistantS.h"
#include "store/BerryStorePurchaser.h"
#include "store/ExtraMoves.h"
#include "store/VideoOffer.h"

namespace {

constexpr int A = 0, B = 1, C = 2, D = 3, E = 4, F = 5, G = 6;
using Format = AdNetwork::Format;
using State = VideoOffer::State;

// A level on a scripted ad network that has come up, or on none at all (the game without --ads).
class VideoOffers : public BoardTest {
protected:
    std::shared_ptr<ScriptedAdNetwork> network = std::make_shared<ScriptedAdNetwork>();

    void Start(bool withNetwork) {
        if (withNetwork)
            services.ads = network;
        else
            settings.ads = "off";
        BoardTest::SetUp();
        AdsAssistantS::main->Initialize();
        if (withNetwork) network->Initialized();
        run.RunFrames(3);
    }
    void SetUp() override {}  // each test starts with the network it needs

    static std::string Page() { return TestScene().pages->CurrentPage.value_or(""); }
    static bool Calm() { return CPanel::uiAnimation == 0; }
    static GameObject* Find(const std::string& path) {
        GameObject* o = GameObject::FindInScene(path.substr(0, path.find('/')));
        return o->Find(path.substr(path.find('/') + 1));
    }
    static VideoOffer* Offer(const std::string& path) { return Find(path)->GetComponent<VideoOffer>(); }
    // What the note under an offer says; empty when it is hidden.
    static std::string Note(const std::string& window) {
        GameObject* note = Find(window + "/VideoNote");
        return note->activeInHierarchy() ? note->GetComponent<Text>()->text : "";
    }
    static std::string Phrase(const char* key) { return LocalizationAssistant::Phrase(key); }
    void LoadVideo() {
        network->Loaded(Format::Rewarded);
        run.RunFrames(2);
    }
    // Fills the tray with seven tiles of different colours: the level is lost.
    void Lose() {
        ASSERT_NO_FATAL_FAILURE(PlayRow({A, B, C, D, E, F, G, A, B}));
        for (int x = 0; x < 7; ++x) {
            Tap(Tile(0, x, 0));
            ASSERT_TRUE(Settle());
        }
        ASSERT_TRUE(run.RunUntil([] { return Page() == "YouLose" && Calm(); }, 2));
    }
    void Win() {
        ASSERT_NO_FATAL_FAILURE(PlayRow({A, A, A}));
        for (int x = 0; x < 3; ++x) Tap(Tile(0, x, 0));
        ASSERT_TRUE(run.RunUntil([] { return Page() == "YouWin" && Calm(); }, 3));
    }
    // The scripted network plays the video the game asked for to the end the test says.
    enum class Ending { Failed, Closed };
    void EndVideo(Ending ending) {
        run.RunFrames(1);
        ASSERT_EQ(network->Count("show", Format::Rewarded), ++shows);
        if (ending == Ending::Failed) {
            network->DisplayFailed(Format::Rewarded);
        } else {
            network->Displayed(Format::Rewarded);
            network->Hidden(Format::Rewarded);
        }
        ASSERT_TRUE(run.RunUntil([] { return !TestScene().pages->GetPanelVisible("LoadingSimple"); }, 5));
    }
    int shows = 0;
};

// The continue for coins stands whatever the videos do; the video's is greyed with the reason until
// one is ready, and says so when one did not play.
TEST_F(VideoOffers, TheCoinContinueNeedsNoVideoAndAFailedVideoSaysSo) {
    ASSERT_NO_FATAL_FAILURE(Start(true));
    TestScene().profile->local_profile["coins"] = 1000;
    ASSERT_NO_FATAL_FAILURE(Lose());
    VideoOffer* video = Offer("YouLose/Window/ReviveVideo");
    EXPECT_EQ(video->state(), State::Waiting);
    EXPECT_FALSE(video->button->interactable);
    EXPECT_EQ(Note("YouLose/Window"), Phrase("video_none_now"));
    EXPECT_TRUE(Find("YouLose/Window/ReviveCoins")->activeInHierarchy());
    network->LoadFailed(Format::Rewarded);  // no fill: still waiting, and saying so
    run.RunFrames(2);
    EXPECT_EQ(video->state(), State::Waiting);
    EXPECT_EQ(Note("YouLose/Window"), Phrase("video_none_now"));
    GameObject* film = Find("YouLose/Window")->GetComponent<ExtraMoves>()->extra_video;
    EXPECT_FALSE(film->activeSelf());  // the film on the button promises a video only while one is ready

    LoadVideo();  // live as soon as one loads
    EXPECT_EQ(video->state(), State::Live);
    EXPECT_TRUE(video->button->interactable);
    EXPECT_EQ(Note("YouLose/Window"), "");
    EXPECT_TRUE(film->activeSelf());

    const struct {
        Ending ending;
        const char* says;
    } endings[] = {{Ending::Failed, "video_failed"}, {Ending::Closed, "video_closed"}};
    for (const auto& c : endings) {
        SCOPED_TRACE(c.says);
        video->button->Click();
        ASSERT_NO_FATAL_FAILURE(EndVideo(c.ending));
        run.RunFor(AdsAssistantS::lateRewardGrace + 0.2f);
        EXPECT_EQ(Page(), "YouLose");
        EXPECT_EQ(Note("YouLose/Window"), Phrase(c.says));
        LoadVideo();  // the next video loads; the note still tells what happened, for a while
        EXPECT_EQ(Note("YouLose/Window"), Phrase(c.says));
        run.RunFor(VideoOffer::outcomeSeconds);
        EXPECT_EQ(Note("YouLose/Window"), "");
    }
    EXPECT_FALSE(SessionAssistant::main->extraVideoDone);

    Find("YouLose/Window/ReviveCoins")->GetComponent<Button>()->Click();
    ASSERT_TRUE(run.RunUntil([] { return SessionAssistant::main->isPlaying; }, 5));
    EXPECT_EQ(TestScene().profile->local_profile["coins"], 800);
}

// x2 on the win page follows the videos as the continue does: greyed until one loads, then live.
TEST_F(VideoOffers, DoublingTheWinWaitsForAVideoAndCannotBePressedBefore) {
    ASSERT_NO_FATAL_FAILURE(Start(true));
    ASSERT_NO_FATAL_FAILURE(Win());
    VideoOffer* twice = Offer("YouWin/Window/Double");
    EXPECT_EQ(twice->state(), State::Waiting);
    EXPECT_EQ(Note("YouWin/Window"), Phrase("video_none_now"));
    LoadVideo();
    EXPECT_EQ(twice->state(), State::Live);
    twice->button->Click();
    ASSERT_NO_FATAL_FAILURE(EndVideo(Ending::Failed));
    EXPECT_EQ(Note("YouWin/Window"), Phrase("video_failed"));
    EXPECT_FALSE(SessionAssistant::main->doubleCoinsDone);
}

// The booster's video offer shows only while a video can play.
TEST_F(VideoOffers, TheBoosterStoreOffersAVideoOnlyWhileOneIsReady) {
    ASSERT_NO_FATAL_FAILURE(Start(true));
    ASSERT_NO_FATAL_FAILURE(PlayRow({A, B, C}));
    TestScene().pages->StackPage("StoreBooster", true);
    ASSERT_TRUE(run.RunUntil(Calm, 2));
    auto* ad = Find("StoreBooster/Window/Video")->GetComponent<AdBooster>();
    EXPECT_FALSE(ad->content->activeSelf());
    EXPECT_EQ(Note("StoreBooster/Window/Video"), "");
    LoadVideo();
    EXPECT_TRUE(ad->content->activeSelf());
    // With no booster asked for, the video offers the booster its page sells for coins.
    std::vector<std::string> sold, pictured;
    for (auto& card : Find("StoreBooster/Window/StoreBoosterTab")->children())
        if (auto* offer = card->GetComponent<BerryStorePurchaser>(); offer && card->activeSelf())
            sold.push_back(offer->goodId);
    for (GameObject* picture : ad->boosters)
        if (picture->activeSelf()) pictured.push_back(picture->name);
    EXPECT_EQ(sold.size(), 1u);
    EXPECT_EQ(pictured, sold);
    // A video that could not play: the offer goes with it, and the note says why, for a while.
    ad->Claim();
    ASSERT_NO_FATAL_FAILURE(EndVideo(Ending::Failed));
    EXPECT_FALSE(ad->content->activeSelf());
    EXPECT_EQ(Note("StoreBooster/Window/Video"), Phrase("video_failed"));
    run.RunFor(VideoOffer::outcomeSeconds);
    EXPECT_EQ(Note("StoreBooster/Window/Video"), "");
}

// A game without an ad network offers no video anywhere; a loss is continued with coins.
TEST_F(VideoOffers, WithoutAnAdNetworkNoVideoIsOfferedAndCoinsContinue) {
    ASSERT_NO_FATAL_FAILURE(Start(false));
    EXPECT_FALSE(AdsAssistantS::main->HasNetwork());
    TestScene().profile->local_profile["coins"] = 500;
    ASSERT_NO_FATAL_FAILURE(Lose());
    EXPECT_FALSE(Find("YouLose/Window/ReviveVideo")->activeInHierarchy());
    EXPECT_EQ(Note("YouLose/Window"), "");
    Find("YouLose/Window/ReviveCoins")->GetComponent<Button>()->Click();
    ASSERT_TRUE(run.RunUntil([] { return SessionAssistant::main->isPlaying; }, 5));
    EXPECT_EQ(TestScene().profile->local_profile["coins"], 300);
    run.RunFor(3);  // the continue's undos and shuffle

    ASSERT_NO_FATAL_FAILURE(Win());
    EXPECT_FALSE(Find("YouWin/Window/Double")->activeInHierarchy());
    // No gap where x2 would be: the coins stand midway between the lowest star and the buttons.
    auto canvas = [](const std::string& path) {
        return Find(path)->GetComponent<RectTransform>()->CanvasRect();
    };
    float starsBottom = canvas("YouWin/Window/Stars").y + canvas("YouWin/Window/Stars").height;
    for (auto& socket : Find("YouWin/Window/Stars")->children())
        starsBottom = std::min(starsBottom, socket->GetComponent<RectTransform>()->CanvasRect().y);
    const Rect coins = canvas("YouWin/Window/Reward/Glow"), map = canvas("YouWin/Window/Map");
    EXPECT_NEAR(starsBottom - (coins.y + coins.height), coins.y - (map.y + map.height), 8);
    TestScene().pages->StackPage("StoreBooster", true);
    ASSERT_TRUE(run.RunUntil(Calm, 2));
    EXPECT_FALSE(Find("StoreBooster/Window/Video")->GetComponent<AdBooster>()->content->activeSelf());
    // The popups of rewards doubled or paid for a video: claimed as they are, or not offered.
    for (const char* button : {"Reward/Window/Double", "HourlyReward/Window/Claim"}) {
        const std::string page = std::string(button).substr(0, std::string(button).find('/'));
        ASSERT_TRUE(run.RunUntil(Calm, 2));
        TestScene().pages->ShowPage(page);
        run.RunFrames(2);
        EXPECT_FALSE(Find(button)->activeInHierarchy()) << button;
    }
    EXPECT_TRUE(Find("Reward/Window/Claim")->activeInHierarchy());
}

}  // namespace
