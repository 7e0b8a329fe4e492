#include <gtest/gtest.h>

#include <memory>

#include "SceneFixture.h"
#include "EngineFixture.h"
#include "Loopback.h"
#include "app/Scene.h"
#include "board/FieldAssistant.h"
#include "board/SessionAssistant.h"
#include "content/EpisodeFiles.h"
#include "app/SyncAssistant.h"
#include "screens/UIAssistant.h"
#include "tools/server/LiveOpsServer.h"
#include "utils/ProjectParameters.h"

namespace {

using nlohmann::json;

const std::string key = "Zq0SL6mUbyEeVw8xHnJ3TfCk4pRd7aGiYo2Ms9Xu";

// The live-ops server knows version 2 of episode 1; the game ships version 1 of episodes 1 and 2.
class StartupServerTest : public EngineTest {
protected:
    episodes::Folders files;
    TempFolder served;
    std::unique_ptr<LiveOpsServer> liveOps;

    void SetUp() override {
        files.ShipList({{"ep_0001", 1}, {"ep_0002", 1}});
        files.Ship(1, 1);
        files.Ship(2, 1);
        served.Write("ep_0001_v02.ep", episodes::Text(1, 2));
    }
    void TearDown() override {
        Http::Install(nullptr);  // closes the client's connections before the servers go
        liveOps.reset();
    }

    // A live-ops server on a free port, answering to serverKey.
    int ServeLiveOps(const std::string& serverKey = key) {
        json records = {{"VersionData",
                         {{{"Title", "Quorlin"},
                           {"Platform", "Linux"},
                           {"Version", "1.0.0"},
                           {"Episode", R"({"ep_0001":2})"}}}}};
        liveOps = std::make_unique<LiveOpsServer>(LiveOpsServer::Options{
            .contentDir = served.path, .records = records, .apiKey = serverKey, .port = 0});
        EXPECT_EQ(liveOps->Start(), "");
        return liveOps->port();
    }
    // The game with both servers at 127.0.0.1:port, played until level 1 is on the board.
    void StartAndPlay(int port) {
        std::string base = "http://127.0.0.1:" + std::to_string(port) + "/";
        BuildScene({.contentUrl = base, .gatewayUrl = base + "prod/", .apiKey = key});
        ProjectParameters::main->server_time_out = 1;
        ASSERT_TRUE(loopback::RunUntil(run, [] {
            return TestScene().pages->CurrentPage == "Field" && SessionAssistant::main->isPlaying;
        }));
        EXPECT_TRUE(TestScene().startup->IsVersionCheckDone());
        EXPECT_EQ(LevelProfile::main->level, 1);
    }
};

TEST_F(StartupServerTest, ANewerEpisodeIsDownloadedCachedAndPlayed) {
    StartAndPlay(ServeLiveOps());
    EXPECT_EQ(LevelProfile::main->limittime, episodes::LimitOf(2));
    EXPECT_EQ(files.Cached(1), episodes::Text(1, 2));
    EXPECT_FALSE(files.HasCache(2));
    EXPECT_EQ(json::parse(files.data.Read("ep_version.json"))["ep_0001"], 2);
}

// Whatever goes wrong with the server, the game starts on its shipped levels.
enum class Fault { WrongKey, NeverAnswers, InternalError, NotJson, Stopped };

class StartupServerFault : public StartupServerTest, public testing::WithParamInterface<Fault> {
protected:
    std::unique_ptr<loopback::TestServer> other;
    std::unique_ptr<loopback::SilentServer> silent;

    void TearDown() override {
        StartupServerTest::TearDown();
        other.reset();
    }
    // The port of a server that shows the fault.
    int Serve(Fault fault) {
        switch (fault) {
            case Fault::WrongKey:
                return ServeLiveOps("another-key-another-key-another-key-0000");
            case Fault::NeverAnswers:
                silent = std::make_unique<loopback::SilentServer>();
                return silent->port;
            case Fault::InternalError:
                return Answering(500, "{}");
            case Fault::NotJson:
                return Answering(200, "<html>hello</html>");
            case Fault::Stopped: {
                int port = ServeLiveOps();
                liveOps->Stop();
                return port;
            }
        }
        return 0;
    }
    int Answering(int status, const std::string& body) {
        other = std::make_unique<loopback::TestServer>();
        auto answer = [status, body](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            res.set_content(body, "text/html");
        };
        other->server.Post(".*", answer);
        other->server.Get(".*", answer);
        other->Start();
        return other->port;
    }
};

TEST_P(StartupServerFault, TheGameStartsWithTheShippedLevels) {
    ASSERT_NO_FATAL_FAILURE(StartAndPlay(Serve(GetParam())));
    EXPECT_EQ(LevelProfile::main->limittime, episodes::LimitOf(1));
    EXPECT_EQ(FieldAssistant::main->episodever["ep_0001"], 1);
    EXPECT_FALSE(files.HasCache(1));
    EXPECT_FALSE(std::filesystem::exists(files.data.path / "ep_version.json"));
}

std::string FaultName(const testing::TestParamInfo<Fault>& info) {
    const char* names[] = {"WrongKey", "NeverAnswers", "InternalError", "NotJson", "Stopped"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Faults, StartupServerFault,
                         testing::Values(Fault::WrongKey, Fault::NeverAnswers, Fault::InternalError,
                                         Fault::NotJson, Fault::Stopped),
                         FaultName);

}  // namespace
