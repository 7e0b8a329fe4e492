#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

#include "EngineFixture.h"
#include "board/FieldAssistant.h"
#include "board/Level.h"
#include "content/CompressionHelper.h"
#include "content/EpisodeFiles.h"
#include "platform/services/ScriptedHttpClient.h"
#include "screens/UIAssistant.h"
#include "utils/ProjectParameters.h"

namespace {

using nlohmann::json;
using Tarsel::Compress::CompressionHelper;

const std::string content = "https://content.test/";

std::string Download(int ep, int version) {
    char name[64];
    std::snprintf(name, sizeof name, "games/quorlin/episode/ep_%04d_v%02d.ep", ep, version);
    return content + name;
}

class EpisodesTest : public EngineTest {
protected:
    episodes::Folders files;
    std::shared_ptr<ScriptedHttpClient> http = std::make_shared<ScriptedHttpClient>();
    GameContext game;
    FieldAssistant* field = nullptr;

    void SetUp() override {
        Http::Install(http);
        GameObject::Create("ProjectParameters")->AddComponent<ProjectParameters>();
    }
    void TearDown() override { Http::Install(nullptr); }

    // A new episode assistant (nothing loaded yet), once the shipped and cached files are in
    // place; it reads the version list when it starts.
    FieldAssistant* Field() {
        field = GameObject::Create("FieldAssistant")->AddComponent<FieldAssistant>(game);
        field->contentBaseUrl = content;
        run.RunFrames(1);
        return field;
    }
    void Load(int stage) {
        RoutineHandle load = field->LoadEpisode(stage, false);
        ASSERT_TRUE(run.RunUntil([&] { return load.done(); }, 10));
    }
    static std::vector<int> LevelNumbers() {
        std::vector<int> numbers;
        for (auto& [number, level] : Level::all) numbers.push_back(number);
        return numbers;
    }
    static std::vector<int> Range(int first, int last) {
        std::vector<int> numbers;
        for (int n = first; n <= last; ++n) numbers.push_back(n);
        return numbers;
    }
    std::vector<std::string> SentUrls() const {
        std::vector<std::string> urls;
        for (const HttpRequest& r : http->sent) urls.push_back(r.url);
        return urls;
    }
};

TEST(EpisodeStages, FortyLevelsToAStage) {
    const std::pair<int, int> cases[] = {{1, 0}, {40, 0}, {41, 1}, {80, 1}, {81, 2}};
    for (auto [level, stage] : cases) EXPECT_EQ(FieldAssistant::GetStage(level), stage) << level;
    EXPECT_EQ(FieldAssistant::EpisodeKey(3), "ep_0003");
    EXPECT_EQ(FieldAssistant::EpisodeKey(12345), "ep_12345");
}

TEST_F(EpisodesTest, AStageLoadsItsTwoEpisodesAndKeepsTheTournamentLevel) {
    files.ShipList({{"ep_0001", 1}, {"ep_0002", 1}, {"ep_0003", 1}, {"ep_0004", 1}});
    for (int ep = 1; ep <= 4; ++ep) files.Ship(ep, 1);
    Level::all[Level::tournamentLevel] = std::make_shared<LevelProfile>();
    Field();
    Load(1);
    std::vector<int> expected = Range(41, 80);
    expected.insert(expected.begin(), Level::tournamentLevel);
    EXPECT_EQ(LevelNumbers(), expected);
    EXPECT_EQ(field->loadedStage(), 1);
    EXPECT_FALSE(field->lastStage);
    EXPECT_TRUE(http->sent.empty()) << "current copies are not downloaded";

    Load(0);
    EXPECT_EQ(Level::all.size(), 41u) << "one stage at a time, key 0 kept";
    EXPECT_EQ(Level::all.begin()->first, Level::tournamentLevel);
}

TEST_F(EpisodesTest, AStageAlreadyLoadedIsLeftAsItIs) {
    files.ShipList({{"ep_0001", 1}, {"ep_0002", 1}});
    files.Ship(1, 1);
    files.Ship(2, 1);
    Field();
    Load(0);
    Level::all[999] = std::make_shared<LevelProfile>();
    RoutineHandle again = field->LoadEpisode(0, false);
    EXPECT_TRUE(again.done());
    EXPECT_TRUE(Level::all.contains(999));
}

// The version list names version 2 of episode 1, the cache holds version 1: what the load ends
// with, by what the content server does.
TEST_F(EpisodesTest, ANewerVersionIsDownloadedAndCachedOrTheOlderCopyKept) {
    struct Case {
        const char* name;
        bool network;
        std::optional<HttpResponse> answer;  // none: the address is not served (404)
        int playedVersion;
    };
    const Case cases[] = {
        {"downloaded", true, HttpResponse{.status = 200, .body = episodes::Text(1, 2)}, 2},
        {"compressed download", true,
         HttpResponse{.status = 200, .body = CompressionHelper::ZipString(episodes::Text(1, 2))}, 2},
        {"no network", false, std::nullopt, 1},
        {"not on the server", true, std::nullopt, 1},
        {"server error", true, HttpResponse{.status = 500, .body = episodes::Text(1, 2)}, 1},
        {"not an episode", true, HttpResponse{.status = 200, .body = "<html>maintenance</html>"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Http::Install(http = std::make_shared<ScriptedHttpClient>());
        files.ShipList({{"ep_0001", 2}, {"ep_0002", 1}});
        files.Ship(1, 1);
        files.Ship(2, 1);
        files.Cache(1, episodes::Text(1, 1));
        if (c.answer) http->Respond(Download(1, 2), *c.answer);
        Application::internetReachable = c.network;
        Field();
        ASSERT_NO_FATAL_FAILURE(Load(0));

        EXPECT_EQ(SentUrls(),
                  c.network ? std::vector<std::string>{Download(1, 2)} : std::vector<std::string>{});
        ASSERT_EQ(LevelNumbers(), Range(1, 40));
        EXPECT_EQ(Level::all[1]->limittime, episodes::LimitOf(c.playedVersion));
        EXPECT_EQ(Level::all[21]->limittime, episodes::LimitOf(1)) << "episode 2 from its shipped copy";
        EXPECT_EQ(files.Cached(1), c.playedVersion == 2 ? c.answer->body : episodes::Text(1, 1));
    }
}

TEST_F(EpisodesTest, AnEpisodeWithNoCopyIsDownloadedOrLeftOut) {
    files.ShipList({{"ep_0001", 1}, {"ep_0002", 3}, {"ep_0003", 1}, {"ep_0004", 1}});
    files.Ship(1, 1);
    files.Ship(3, 1);
    http->RespondOk(Download(2, 3), episodes::Text(2, 3));
    Field();
    Load(0);
    EXPECT_EQ(LevelNumbers(), Range(1, 40));
    EXPECT_EQ(Level::all[40]->limittime, episodes::LimitOf(3));
    EXPECT_TRUE(files.HasCache(2));

    // Episode 4 is listed but neither shipped nor served: its levels are missing from the stage.
    Load(1);
    EXPECT_EQ(LevelNumbers(), Range(41, 60));
    EXPECT_FALSE(field->lastStage);
    EXPECT_FALSE(files.HasCache(4));
}

TEST_F(EpisodesTest, AMissingEpisodeEndsTheLevels) {
    files.ShipList({{"ep_0001", 1}, {"ep_0002", 1}, {"ep_0003", 1}});
    for (int ep = 1; ep <= 3; ++ep) files.Ship(ep, 1);
    Field();

    // Second in its stage: the stage holds its first episode only.
    Load(1);
    EXPECT_EQ(LevelNumbers(), Range(41, 60));
    EXPECT_TRUE(field->lastStage);
    EXPECT_EQ(field->loadedStage(), 1);

    // First in its stage: the stage before is loaded instead.
    Load(2);
    EXPECT_EQ(LevelNumbers(), Range(41, 60));
    EXPECT_TRUE(field->lastStage);
    EXPECT_EQ(field->loadedStage(), 1);
    EXPECT_TRUE(http->sent.empty());
}

TEST_F(EpisodesTest, WithNothingAtAllTheLoadEndsWithNoLevels) {
    Field();
    Load(3);
    EXPECT_TRUE(Level::all.empty());
    EXPECT_TRUE(field->lastStage);
    EXPECT_EQ(field->loadedStage(), 0);
}

TEST_F(EpisodesTest, PlainAndCompressedCopiesGiveTheSameLevels) {
    files.ShipList({{"ep_0001", 5}});
    files.Ship(1, 1);
    auto levelsFrom = [&](const std::string& cached) {
        files.Cache(1, cached);
        Field();
        Load(0);
        std::vector<json> levels;
        for (auto& [number, level] : Level::all)
            levels.push_back({number, level->limittime, level->width, level->slots->size()});
        return levels;
    };
    std::vector<json> plain = levelsFrom(episodes::Text(1, 5));
    ASSERT_EQ(plain.size(), 20u);
    EXPECT_EQ(plain[0][1], episodes::LimitOf(5));
    EXPECT_EQ(levelsFrom(CompressionHelper::ZipString(episodes::Text(1, 5))), plain);
    // Damaged copies fall back to the shipped one.
    for (const std::string& damaged :
         {std::string("QUJDREVGR0g="), std::string("{\"levels\": [{\"number\": \"x\"}]}"),
          episodes::Text(1, 5).substr(0, 100)}) {
        std::vector<json> levels = levelsFrom(damaged);
        ASSERT_EQ(levels.size(), 20u) << damaged;
        EXPECT_EQ(levels[0][1], episodes::LimitOf(1)) << damaged;
    }
}

// Level 5 of episode 1, version 2, changed so that it breaks one rule of every level: whether it
// comes from the server or sits in the cache, the shipped version 1 is played and nothing of
// version 2 stays on the device.
TEST_F(EpisodesTest, AnEpisodeWithALevelThatBreaksARuleIsNeitherCachedNorPlayed) {
    const int big = std::numeric_limits<int>::max(), small = std::numeric_limits<int>::min();
    const std::pair<const char*, std::function<void(json&)>> cases[] = {
        {"floors at the int limit", [&](json& l) { l["floors"] = big; }},
        {"eight floors", [](json& l) { l["floors"] = 8; }},
        {"a hundred floors", [](json& l) { l["floors"] = 100; }},
        {"a tile's floor at the int limit", [&](json& l) { l["slot"][0]["f"] = big - 1; }},
        {"a negative floor", [&](json& l) { l["slot"][0]["f"] = small; }},
        {"width 0", [](json& l) { l["width"] = 0; }},
        {"width -5", [](json& l) { l["width"] = -5; }},
        {"width at the int limit", [&](json& l) { l["width"] = big; }},
        {"height at the lowest int", [&](json& l) { l["height"] = small; }},
        {"x at the lowest int", [&](json& l) { l["slot"][1]["x"] = small; }},
        {"y at the int limit", [&](json& l) { l["slot"][1]["y"] = big; }},
        {"colour at the lowest int", [&](json& l) { l["slot"][2]["color_id"] = small; }},
        {"colour at the int limit", [&](json& l) { l["slot"][2]["color_id"] = big; }},
        {"four tiles",
         [](json& l) {
             l["slot"].push_back({{"x", 0}, {"y", 0}, {"f", 1}});
         }},
        {"no tiles", [](json& l) { l["slot"] = json::array(); }},
        {"no time", [](json& l) { l["limittime"] = 0; }},
    };
    for (const auto& [name, breakIt] : cases) {
        SCOPED_TRACE(name);
        json broken = json::parse(episodes::Text(1, 2));
        breakIt(broken["levels"][4]);
        for (bool cached : {false, true}) {
            SCOPED_TRACE(cached ? "cached" : "downloaded");
            Http::Install(http = std::make_shared<ScriptedHttpClient>());
            std::filesystem::remove(files.data.path / "ep_0001.txt");
            files.ShipList({{"ep_0001", 2}});
            files.Ship(1, 1);
            if (cached) files.Cache(1, broken.dump());
            http->RespondOk(Download(1, 2), broken.dump());
            Field();
            ASSERT_NO_FATAL_FAILURE(Load(0));
            ASSERT_EQ(LevelNumbers(), Range(1, 20));
            EXPECT_EQ(Level::all[5]->limittime, episodes::LimitOf(1));
            EXPECT_EQ(Level::all[5]->width, 3);
            EXPECT_FALSE(files.HasCache(1));
            EXPECT_EQ(SentUrls(), std::vector<std::string>{Download(1, 2)});
        }
    }
}

TEST_F(EpisodesTest, TheVersionListIsStoredOnlyWhenAMergeChangesIt) {
    files.ShipList({{"ep_0001", 1}, {"ep_0002", "1"}, {"ep_0003", "x"}});
    Field();
    EXPECT_EQ(field->episodever, (std::map<std::string, int>{{"ep_0001", 1}, {"ep_0002", 1}}));
    const auto stored = files.data.path / "ep_version.json";

    field->UpdateEpisodeVer(R"({"ep_0001":1,"ep_0002":1})");
    field->UpdateEpisodeVer(R"({"ep_0002":"1"})");
    for (const char* unusable : {"", "[]", "{}", "not json"}) field->UpdateEpisodeVer(unusable);
    EXPECT_FALSE(std::filesystem::exists(stored));

    field->UpdateEpisodeVer(R"({"ep_0003":"2"})");
    EXPECT_EQ(json::parse(files.data.Read("ep_version.json")),
              json({{"ep_0001", 1}, {"ep_0002", 1}, {"ep_0003", 2}}));

    files.data.Write("ep_version.json", "untouched");
    field->UpdateEpisodeVer(R"({"ep_0003":2})");
    EXPECT_EQ(files.data.Read("ep_version.json"), "untouched");
}

// The server's list may name anything: only episode keys of the shipped form within the game's
// bounds are kept, so nothing made up reaches the stored list, the level count or a download.
TEST_F(EpisodesTest, OnlyEpisodeNamesAndVersionsOfTheGamesOwnFormAreTaken) {
    files.ShipList({{"ep_0001", 1}, {"ep_0002", 1}});
    files.Ship(1, 1);
    files.Ship(2, 1);
    Field();
    json received = {{"ep_0002", 3}};
    for (const char* name : {"../../x", "/etc/passwd", "ep_1", "ep_00001", "ep_+001", "ep_-001", "ep_0000",
                             "ep_0501", "EP_0003", "ep_0003 ", "ep_0003/../../x", "ep_", ""})
        received[name] = 1;
    for (int made = 600; made < 9999; ++made) received[FieldAssistant::EpisodeKey(made)] = 1;
    received["ep_0001"] = std::numeric_limits<int>::max();
    received["ep_0004"] = -1;
    received["ep_0005"] = "99999";
    received["ep_0500"] = "7";
    field->UpdateEpisodeVer(received.dump());

    const std::map<std::string, int> kept{{"ep_0001", 1}, {"ep_0002", 3}, {"ep_0500", 7}};
    EXPECT_EQ(field->episodever, kept);
    EXPECT_EQ(json::parse(files.data.Read("ep_version.json")), json(kept));
    field->episodever.clear();
    field->LoadLocalEpiversion();
    EXPECT_EQ(field->episodever, kept);

    http->RespondOk(Download(2, 3), episodes::Text(2, 3));
    Load(0);
    EXPECT_EQ(SentUrls(), std::vector<std::string>{Download(2, 3)}) << "episode 1 keeps its listed version";

    // A stored list from before keeps only its good entries too.
    files.data.Write("ep_version.json", R"({"ep_0001":2,"../x":1,"ep_9999":1,"ep_0002":2147483647})");
    field->episodever.clear();
    field->LoadLocalEpiversion();
    EXPECT_EQ(field->episodever, (std::map<std::string, int>{{"ep_0001", 2}}));
}

TEST_F(EpisodesTest, TheStoredVersionListComesFirstAndAnUnreadableOneGivesWayToTheShippedOne) {
    files.ShipList({{"ep_0001", 1}, {"ep_0002", 1}});
    files.data.Write("ep_version.json", R"({"ep_0001":4})");
    Field();
    EXPECT_EQ(field->episodever, (std::map<std::string, int>{{"ep_0001", 4}}));

    files.data.Write("ep_version.json", "{\"ep_0001\":");
    field->episodever.clear();
    field->LoadLocalEpiversion();
    EXPECT_EQ(field->episodever, (std::map<std::string, int>{{"ep_0001", 1}, {"ep_0002", 1}}));
}

TEST_F(EpisodesTest, TheBusyPanelShowsWhileADownloadRunsAndGoesAtTheEnd) {
    GameObject* ui = GameObject::Create("UI");
    game.pages = ui->AddComponent<UIAssistant>();
    GameObject* busy = GameObject::Create("LoadingSimple", ui);
    busy->AddComponent<CPanel>();
    busy->SetActive(false);
    files.ShipList({{"ep_0001", 1}});
    ProjectParameters::main->server_time_out = 1;
    http->NeverAnswer(Download(1, 1));
    Field();
    RoutineHandle load = field->LoadEpisode(0, true);
    run.RunFrames(5);
    EXPECT_TRUE(busy->activeSelf());
    ASSERT_TRUE(run.RunUntil([&] { return load.done(); }, 2));
    EXPECT_FALSE(busy->activeSelf());
    EXPECT_TRUE(Level::all.empty());
}

}  // namespace
