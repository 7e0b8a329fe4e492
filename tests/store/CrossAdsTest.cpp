#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "SceneFixture.h"
#include "EngineFixture.h"
#include "Loopback.h"
#include "TempFolder.h"
#include "app/Scene.h"
#include "home/StageList.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/services/PictureFiles.h"
#include "platform/services/ScriptedHttpClient.h"
#include "profile/ProfileAssistant.h"
#include "profile/TarselPrefs.h"
#include "screens/UIAssistant.h"
#include "store/CrossAdsAssistant.h"
#include "store/InnerAd.h"
#include "tools/server/LiveOpsServer.h"
#include "utils/GameContext.h"
#include "utils/ProjectParameters.h"

namespace {

using nlohmann::json;

std::string Png(int width, int height, uint32_t colour = 0xFF2080E0u) {
    return PictureFiles::EncodePng(Picture(width, height, colour));
}

json Entry(const std::string& title, const std::string& img, const std::string& link) {
    return {{"title", title}, {"img", img}, {"id", link}};
}

// The assistant alone, its downloads answered from a script.
class CrossAdsTest : public EngineTest {
protected:
    std::shared_ptr<ScriptedHttpClient> http = std::make_shared<ScriptedHttpClient>();
    GameContext game;
    CrossAdsAssistant* ads = nullptr;

    void SetUp() override {
        Http::Install(http);
        std::filesystem::remove_all(Application::temporaryCachePath() / "crossads");
        GameObject::Create("Parameters")->AddComponent<ProjectParameters>();
        ads = GameObject::Create("CrossAds")->AddComponent<CrossAdsAssistant>(game);
    }
    void TearDown() override { Http::Install(nullptr); }
    // Loads the next entry (not at random) and waits for it.
    void LoadNext() {
        RoutineHandle load = ads->StartRoutine(ads->LoadCrossAds(false));
        ASSERT_TRUE(run.RunUntil([&] { return load.done(); }, 10));
    }
    static int CachedFiles() {
        std::filesystem::path folder = Application::temporaryCachePath() / "crossads";
        if (!std::filesystem::exists(folder)) return 0;
        return static_cast<int>(std::distance(std::filesystem::directory_iterator(folder), {}));
    }
};

TEST_F(CrossAdsTest, OnlyTheListOfThisBuildsStoreAndOnlyWholeEntriesAreKept) {
    struct Case {
        const char* name;
        json lists;
        std::vector<std::string> titles;
    };
    const std::string img = "https://ads.test/a.png", link = "https://games.test/a";
    const Case cases[] = {
        {"another store's list", {{"Apple", {Entry("A", img, link)}}}, {}},
        {"this store's list",
         {{"Google", {Entry("G", img, link)}}, {"OneLink", {Entry("A", img, link), Entry("B", img, link)}}},
         {"A", "B"}},
        {"missing members",
         {{"OneLink",
           {{{"title", "no picture"}, {"id", link}}, {{"img", img}, {"id", link}}, Entry("C", img, link)}}},
         {"C"}},
        {"members that are not text", {{"OneLink", {{{"title", 7}, {"img", img}, {"id", link}}}}}, {}},
        {"addresses that are not web pages",
         {{"OneLink",
           {Entry("file", "file:///etc/passwd", link), Entry("js", img, "javascript:alert(1)"),
            Entry("D", img, link)}}},
         {"D"}},
        {"a list that is not a list", {{"OneLink", "A"}}, {}},
        {"entries that are not objects", {{"OneLink", {"A", 3, nullptr}}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ads->crossAds.clear();
        ads->GenerateCrossAds(c.lists.dump());
        std::vector<std::string> titles;
        for (auto& ad : ads->crossAds) titles.push_back(ad.title);
        EXPECT_EQ(titles, c.titles);
    }
    for (const char* text : {"", "not json", "[1,2]", "{}"}) {
        ads->crossAds.clear();
        ads->GenerateCrossAds(text);
        EXPECT_TRUE(ads->crossAds.empty()) << text;
    }
}

TEST_F(CrossAdsTest, PicksInTurnAndShowsEachEntrysOwnPicture) {
    // Two entries share a title: each keeps its own picture, cached under its own address.
    json lists = {{"OneLink",
                   {Entry("Puzzle", "https://ads.test/one.png", "https://games.test/one"),
                    Entry("Puzzle", "https://ads.test/two.png", "https://games.test/two"),
                    Entry("../../../escape", "https://ads.test/three.png", "https://games.test/three")}}};
    http->RespondOk("https://ads.test/one.png", Png(10, 5));
    http->RespondOk("https://ads.test/two.png", Png(20, 5));
    http->RespondOk("https://ads.test/three.png", Png(30, 5));
    ads->GenerateCrossAds(lists.dump());
    for (int expected : {0, 1, 2, 0}) {
        ASSERT_NO_FATAL_FAILURE(LoadNext());
        EXPECT_EQ(ads->cross_rotation, expected);
        ASSERT_TRUE(ads->IsLoaded());
        EXPECT_EQ(ads->CrossAdsImage()->width(), 10 * (expected + 1));
        EXPECT_EQ(ads->GetLink(), lists["OneLink"][expected]["id"]);
    }
    EXPECT_EQ(http->sent.size(), 3u) << "the second turn of the first entry comes from the cache";
    EXPECT_EQ(CachedFiles(), 3);
    EXPECT_FALSE(std::filesystem::exists(Application::temporaryCachePath().parent_path() / "escape.jpg"));
    for (auto& entry : std::filesystem::recursive_directory_iterator(Application::temporaryCachePath()))
        EXPECT_EQ(entry.path().string().find("escape"), std::string::npos) << entry.path();
}

TEST_F(CrossAdsTest, APictureTooLargeOrNotAPictureShowsNothingAndIsNotKept) {
    struct Case {
        const char* name;
        std::string body;
    };
    const Case cases[] = {
        {"wider than 2048", Png(2049, 8)},
        {"taller than 2048", Png(8, 2049)},
        {"more than 1 MiB", std::string(CrossAdsAssistant::maxPictureBytes + 1, 'x')},
        {"not a picture", "<html>ads</html>"},
        {"a cut picture", Png(64, 64).substr(0, 60)},
        {"a jpeg head and nothing more", "\xFF\xD8\xFF\xE0garbage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ads->crossAds.clear();
        ads->cross_rotation = -1;
        std::string url = std::string("https://ads.test/") + c.name;
        http->RespondOk(url, c.body);
        ads->GenerateCrossAds(json{{"OneLink", {Entry("X", url, "https://games.test/x")}}}.dump());
        ASSERT_NO_FATAL_FAILURE(LoadNext());
        EXPECT_FALSE(ads->IsLoaded());
        EXPECT_EQ(CachedFiles(), 0);
    }
    EXPECT_TRUE(PictureFiles::Decode(Png(2048, 2048), 2048, 2048)) << "the largest picture taken";
}

TEST_F(CrossAdsTest, ADamagedCachedPictureIsFetchedAgain) {
    const std::string url = "https://ads.test/one.png";
    std::filesystem::create_directories(CrossAdsAssistant::CachePath(url).parent_path());
    std::ofstream(CrossAdsAssistant::CachePath(url), std::ios::binary) << "half a pict";
    http->RespondOk(url, Png(12, 6));
    ads->GenerateCrossAds(json{{"OneLink", {Entry("One", url, "https://games.test/one")}}}.dump());
    ASSERT_NO_FATAL_FAILURE(LoadNext());
    ASSERT_TRUE(ads->IsLoaded());
    EXPECT_EQ(ads->CrossAdsImage()->width(), 12);
    EXPECT_EQ(http->sent.size(), 1u);
}

const std::string key = "Zq0SL6mUbyEeVw8xHnJ3TfCk4pRd7aGiYo2Ms9Xu";

// The whole path over loopback: the version record of quorlin-server names the house ads, whose
// pictures the same server serves, and a later start shows one on the map.
class CrossAdsServerTest : public EngineTest {
protected:
    TempFolder served;
    std::unique_ptr<LiveOpsServer> liveOps;
    loopback::TestServer hostile;

    void SetUp() override {
        std::filesystem::remove_all(Application::temporaryCachePath() / "crossads");
        TarselPrefs::SetInt(ProfileAssistant::keyFirstPass, 3);
        TarselPrefs::SetInt(ProfileAssistant::keyCurrentLevel, 9);
        TarselPrefs::SetString(ProfileAssistant::keyWeekReward,
                               std::to_string(DateTime::Now().AddDays(1).ToBinary()));
        std::filesystem::create_directories(served.path / "promo");
        served.Write("promo/lantern.png", Png(900, 240, 0xFF40C0F0u));
    }
    void TearDown() override {
        Http::Install(nullptr);
        liveOps.reset();
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(liveOps->port()) + "/"; }
    void Serve(const std::function<json(const std::string& base)>& lists) {
        liveOps = std::make_unique<LiveOpsServer>(
            LiveOpsServer::Options{.contentDir = served.path, .apiKey = key, .port = 0});
        ASSERT_EQ(liveOps->Start(), "");
        liveOps->Stop();
        int port = liveOps->port();
        json records = {{"VersionData",
                         {{{"Title", "Quorlin"},
                           {"Platform", "Linux"},
                           {"Version", "1.0.0"},
                           {"CrossAds", lists("http://127.0.0.1:" + std::to_string(port) + "/").dump()}}}}};
        liveOps = std::make_unique<LiveOpsServer>(LiveOpsServer::Options{
            .contentDir = served.path, .records = records, .apiKey = key, .port = port});
        ASSERT_EQ(liveOps->Start(), "");
    }
    void StartToTheMap() {
        BuildScene({.gatewayUrl = Base() + "prod/", .apiKey = key});
        ProjectParameters::main->server_time_out = 2;
        ASSERT_TRUE(loopback::RunUntil(
            run, [] { return TestScene().pages->CurrentPage == "MainUI" && CPanel::uiAnimation == 0; }));
        run.RunFrames(10);
    }
    static InnerAd* ShownAdvert() {
        for (auto& [index, item] : StageList::main->mLoopListView->shownItems())
            if (item->templateName == "InnerAd") return item->GetComponent<InnerAd>();
        return nullptr;
    }
};

TEST_F(CrossAdsServerTest, TheMapShowsTheServedHouseAdAndOpensItsLink) {
    ASSERT_NO_FATAL_FAILURE(Serve([](const std::string& base) {
        return json{
            {"OneLink",
             {Entry("Lantern", base + "games/quorlin/promo/lantern.png", "https://games.test/lantern")}}};
    }));
    ASSERT_NO_FATAL_FAILURE(StartToTheMap());
    InnerAd* advert = ShownAdvert();
    ASSERT_NE(advert, nullptr);
    ASSERT_NE(advert->imgBanner->sprite, nullptr);
    EXPECT_EQ(advert->imgBanner->sprite->width(), 900);
    EXPECT_EQ(advert->imgBanner->sprite->height(), 240);
    GameObject* card = advert->gameObject->Find("Card");
    EventSystem::Tap(card->GetComponent<RectTransform>()->CanvasRect().center());
    run.RunFrames(2);
    EXPECT_EQ(Application::lastOpenedURL, "https://games.test/lantern");
    EXPECT_TRUE(
        std::filesystem::exists(CrossAdsAssistant::CachePath(Base() + "games/quorlin/promo/lantern.png")));
}

// A record of nothing but bad entries: no row at all, and nothing written outside the cache.
TEST_F(CrossAdsServerTest, AHostileRecordShowsNoRow) {
    const std::string fifty(50 * 1024 * 1024, 'x');
    hostile.server.Get("/big.png", [&fifty](const httplib::Request&, httplib::Response& res) {
        res.set_content(fifty, "image/png");
    });
    hostile.server.Get("/page.png", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html>not a picture</html>", "image/png");
    });
    hostile.Start();
    ASSERT_NO_FATAL_FAILURE(Serve([this](const std::string& base) {
        return json{
            {"OneLink",
             {Entry("../../../../escape", hostile.url("/big.png"), "https://games.test/big"),
              Entry("../escape", hostile.url("/page.png"), "https://games.test/page"),
              Entry("dots", base + "games/quorlin/promo/../../../etc/passwd.png", "https://games.test/up"),
              {{"title", "no link"}, {"img", base + "games/quorlin/promo/lantern.png"}}}}};
    }));
    ASSERT_NO_FATAL_FAILURE(StartToTheMap());
    ASSERT_EQ(CrossAdsAssistant::main->crossAds.size(), 3u) << "the entry without a link is left out";
    for (int turn = 0; turn < 3; ++turn) {
        RoutineHandle load =
            CrossAdsAssistant::main->StartRoutine(CrossAdsAssistant::main->LoadCrossAds(false));
        ASSERT_TRUE(loopback::RunUntil(run, [&] { return load.done(); }));
    }
    EXPECT_FALSE(CrossAdsAssistant::main->IsLoaded());
    EXPECT_EQ(ShownAdvert(), nullptr);
    for (auto& [index, item] : StageList::main->mLoopListView->shownItems())
        EXPECT_EQ(item->templateName, "Stage") << index;
    std::filesystem::path cache = Application::temporaryCachePath() / "crossads";
    EXPECT_TRUE(!std::filesystem::exists(cache) || std::filesystem::is_empty(cache));
    for (auto& entry : std::filesystem::recursive_directory_iterator(Application::persistentDataPath()))
        EXPECT_EQ(entry.path().string().find("escape"), std::string::npos) << entry.path();
}

}  // namespace
