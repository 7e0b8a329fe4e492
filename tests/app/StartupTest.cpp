#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "SceneFixture.h"
#include "EngineFixture.h"
#include "app/Scene.h"
#include "board/FieldAssistant.h"
#include "board/Level.h"
#include "board/SessionAssistant.h"
#include "content/EpisodeFiles.h"
#include "decoration/DataAssistantS.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Image.h"
#include "platform/engine/Time.h"
#include "platform/services/ScriptedHttpClient.h"
#include "profile/ProfileAssistant.h"
#include "app/SyncAssistant.h"
#include "profile/TarselPrefs.h"
#include "profile/UserProfile.h"
#include "screens/UIAssistant.h"
#include "utils/ProjectParameters.h"

namespace {

using nlohmann::json;

const Settings online{.contentUrl = "https://content.test/",
                      .gatewayUrl = "https://gateway.test/prod/",
                      .apiKey = "Zq0SL6mUbyEeVw8xHnJ3TfCk4pRd7aGiYo2Ms9Xu",
                      .storeUrl = "https://store.test/quorlin"};
const std::string versionRead = online.gatewayUrl + "dynamodb/";
const std::string episodeOneV2 = online.contentUrl + "games/quorlin/episode/ep_0001_v02.ep";

// The whole game on the headless backend, with shipped episodes 1 and 2 and a scripted network.
class StartupTest : public EngineTest {
protected:
    episodes::Folders files;
    std::shared_ptr<ScriptedHttpClient> http = std::make_shared<ScriptedHttpClient>();
    std::vector<std::string> pages;

    void SetUp() override {
        files.ShipList({{"ep_0001", 1}, {"ep_0002", 1}});
        files.Ship(1, 1);
        files.Ship(2, 1);
        Http::Install(http);
    }
    void TearDown() override { Http::Install(nullptr); }

    void Start(const Settings& settings) {
        BuildScene(settings);
        UIAssistant::onShowPage.push_back([this](const std::string& page) { pages.push_back(page); });
    }
    static std::string Page() { return TestScene().pages->CurrentPage.value_or(""); }
    static bool Playing() { return Page() == "Field" && SessionAssistant::main->isPlaying; }
    static void Tap(const std::string& path) {
        GameObject* target = TestScene().pages->gameObject->Find(path);
        ASSERT_NE(target, nullptr) << path;
        EventSystem::Tap(target->GetComponent<RectTransform>()->CanvasRect().center());
    }
    static Image* LoadingBar() {
        return TestScene().pages->gameObject->Find("Loading/Progress/Fill")->GetComponent<Image>();
    }
};

TEST_F(StartupTest, OfflineTheFirstRunPlaysLevelOneOfTheShippedEpisodes) {
    Start({});
    ASSERT_TRUE(run.RunUntil(Playing, 5));
    EXPECT_EQ(LevelProfile::main->level, 1);
    EXPECT_EQ(LevelProfile::main->limittime, episodes::LimitOf(1));
    EXPECT_EQ(Level::all.size(), 40u);
    EXPECT_TRUE(http->sent.empty());
    EXPECT_EQ(TarselPrefs::GetInt(ProfileAssistant::keyFirstPass, 0), 1);
    ASSERT_GE(pages.size(), 2u);
    EXPECT_EQ(pages[0], "TitleUI");
    EXPECT_EQ(pages[1], "Loading");
    EXPECT_FALSE(TestScene().pages->GetPanelVisible("LoadingSimple"));
    EXPECT_TRUE(TestScene().startup->IsVersionCheckDone());
}

TEST_F(StartupTest, AnApplicationQuittingDuringTheStartUpEndsIt) {
    Start({});
    DataAssistantS::applicationIsQuitting = true;  // the data is gone with the application
    run.RunFor(3);
    EXPECT_NE(Page(), "Field");
}

// A later run, and a first run with progress already here (a transfer code claimed before it).
class StartupOnTheMapTest : public StartupTest, public testing::WithParamInterface<int> {};

TEST_P(StartupOnTheMapTest, OpensTheLevelMapOnTheCurrentStage) {
    const int starts = GetParam();
    TarselPrefs::SetInt(ProfileAssistant::keyFirstPass, starts);
    TarselPrefs::SetInt(ProfileAssistant::keyCurrentLevel, 25);
    // The weekly bonus is not due yet, so no popup comes over the map.
    TarselPrefs::SetString(ProfileAssistant::keyWeekReward,
                           std::to_string(DateTime::Now().AddDays(1).ToBinary()));
    Start({});
    ASSERT_TRUE(run.RunUntil([] { return Page() == "MainUI"; }, 5));
    run.RunFrames(30);
    EXPECT_EQ(Page(), "MainUI");
    EXPECT_FALSE(SessionAssistant::main->isPlaying);
    EXPECT_EQ(FieldAssistant::main->loadedStage(), 0);
    EXPECT_EQ(TarselPrefs::GetInt(ProfileAssistant::keyFirstPass, 0), starts + 1);
}

INSTANTIATE_TEST_SUITE_P(LaterRunOrClaimedProgress, StartupOnTheMapTest, testing::Values(3, 0));

TEST_F(StartupTest, TheRecordIsReadAndANewerEpisodeComesFromTheContentServer) {
    json item = {
        {"Title", "Quorlin"}, {"Version", "1.0.0"}, {"Terms", "1.1"}, {"Episode", R"({"ep_0001":2})"}};
    http->RespondOk(versionRead, json{{"Item", item}}.dump());
    http->RespondOk(episodeOneV2, episodes::Text(1, 2));
    Start(online);
    ASSERT_TRUE(run.RunUntil(Playing, 5));
    EXPECT_EQ(LevelProfile::main->limittime, episodes::LimitOf(2));
    EXPECT_EQ(files.Cached(1), episodes::Text(1, 2));
    EXPECT_EQ(json::parse(files.data.Read("ep_version.json")), json({{"ep_0001", 2}, {"ep_0002", 1}}));
    EXPECT_EQ(TestScene().startup->TermsVersion(), 11);
    TestScene().profile->local_profile.AgreeTerms();
    EXPECT_EQ(TestScene().profile->local_profile.agree_terms_version, 11);

    ASSERT_EQ(http->sent.size(), 2u);
    EXPECT_EQ(http->sent[0].method, HttpRequest::Method::Post);
    EXPECT_EQ(
        http->sent[0].body,
        R"({"operation":"read","payload":{"TableName":"VersionData","Key":{"Title":"Quorlin","Platform":"Linux"}}})");
    EXPECT_EQ(http->sent[1].url, episodeOneV2);
}

TEST_F(StartupTest, TheLoadingBarMovesWithTheLoad) {
    http->RespondOk(versionRead, json{{"Item", {{"Episode", R"({"ep_0001":2})"}}}}.dump());
    http->NeverAnswer(episodeOneV2);
    Start(online);
    ASSERT_TRUE(run.RunUntil([] { return Page() == "Loading"; }, 5));
    std::vector<float> seen;
    ASSERT_TRUE(run.RunUntil(
        [&] {
            seen.push_back(LoadingBar()->fillAmount);
            return Playing();
        },
        10));
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_GT(seen.front(), 0);
    EXPECT_LT(seen.front(), 1) << "the download is still to come";
    EXPECT_FLOAT_EQ(LoadingBar()->fillAmount, 1);
    EXPECT_EQ(LevelProfile::main->limittime, episodes::LimitOf(1)) << "the time-out kept the shipped copy";
}

TEST_F(StartupTest, TheUpdatePageWaitsForThePlayersAnswer) {
    http->RespondOk(versionRead, json{{"Item", {{"Version", "99.0.0"}}}}.dump());
    Start(online);
    ASSERT_TRUE(run.RunUntil([] { return Page() == "Update"; }, 5));
    run.RunFor(3);
    EXPECT_EQ(Page(), "Update");
    EXPECT_FALSE(TestScene().startup->IsVersionCheckDone());

    Tap("Update/Window/Update");
    EXPECT_EQ(Application::lastOpenedURL, online.storeUrl);
    ASSERT_TRUE(run.RunUntil(Playing, 5));
    EXPECT_EQ(std::count(pages.begin(), pages.end(), "Update"), 1);
}

TEST_F(StartupTest, LaterLeavesTheStoreClosedAndTheGameGoesOn) {
    http->RespondOk(versionRead, json{{"Item", {{"Version", "99.0.0"}}}}.dump());
    Start({.gatewayUrl = online.gatewayUrl, .apiKey = online.apiKey});
    ASSERT_TRUE(run.RunUntil([] { return Page() == "Update" && CPanel::uiAnimation == 0; }, 5));
    Tap("Update/Window/Later");
    ASSERT_TRUE(run.RunUntil(Playing, 5));
    EXPECT_EQ(Application::lastOpenedURL, "");
}

// A server that takes every request and answers none holds the network part of the start-up for
// one time-out and a second, however many episodes it lists: the stage's downloads go out
// together, each with what is left of that second; then the shipped levels are played.
TEST_F(StartupTest, ASilentServerHoldsTheStartForOneDeadlineWhateverItLists) {
    files.ShipList({{"ep_0001", 2}, {"ep_0002", 2}});  // both shipped copies are out of date
    const std::string episodeTwoV2 = online.contentUrl + "games/quorlin/episode/ep_0002_v02.ep";
    for (const std::string& url : {versionRead, episodeOneV2, episodeTwoV2}) http->NeverAnswer(url);
    Start(online);
    const double timeOut = ProjectParameters::main->server_time_out;
    ASSERT_TRUE(run.RunUntil([&] { return !http->sent.empty(); }, 5));
    const double sent = Time::realtimeSinceStartup;
    bool together = false;
    ASSERT_TRUE(run.RunUntil(
        [&] {
            together = together || (http->sent.size() == 3 && http->Busy());
            return http->sent.size() == 3 && !http->Busy();
        },
        20));
    EXPECT_TRUE(together);
    EXPECT_LE(Time::realtimeSinceStartup - sent, timeOut + 1 + HeadlessRunner::FrameStep);
    EXPECT_FLOAT_EQ(http->sent[0].timeoutSeconds, static_cast<float>(timeOut));
    for (size_t i : {1, 2}) EXPECT_LE(http->sent[i].timeoutSeconds, 1.0f) << http->sent[i].url;

    ASSERT_TRUE(run.RunUntil(Playing, 5));
    EXPECT_EQ(LevelProfile::main->limittime, episodes::LimitOf(1));
    EXPECT_EQ(Level::all.size(), 40u);
    EXPECT_FALSE(files.HasCache(1));
}

}  // namespace
