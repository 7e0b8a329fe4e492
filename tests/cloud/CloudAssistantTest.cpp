#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EngineFixture.h"
#include "Loopback.h"
#include "TempFolder.h"
#include "cloud/CloudAssistant.h"
#include "platform/services/MemoryPrefsStore.h"
#include "profile/TarselPrefs.h"
#include "tools/server/LiveOpsServer.h"
#include "tools/server/SqliteStorage.h"

namespace {

using nlohmann::json;

const std::string key = "ass1stass1stass1stass1stass1stass1stass1";
const std::string player = "player-of-the-test-1";
const std::string token = "token-of-the-test-token-of-the-test-1";

// The assistant on its own object, with this device's store, against a live-ops server.
class CloudAssistantTest : public EngineTest {
protected:
    TempFolder folder;
    std::shared_ptr<SqliteStorage> saves = std::make_shared<SqliteStorage>(folder / "saves.db");
    std::unique_ptr<LiveOpsServer> server;
    std::shared_ptr<MemoryPrefsStore> device = std::make_shared<MemoryPrefsStore>();

    void SetUp() override {
        server =
            std::make_unique<LiveOpsServer>(LiveOpsServer::Options{.apiKey = key, .port = 0, .saves = saves});
        ASSERT_EQ(server->Start(), "");
        TarselPrefs::Use(device);
        device->Set(CloudClient::keyPlayer, player);
        device->Set(CloudClient::keyToken, token);
    }
    void TearDown() override {
        Http::Install(nullptr);
        server.reset();
    }
    CloudAssistant* Start(int port = 0) {
        return GameObject::Create("CloudAssistant")
            ->AddComponent<CloudAssistant>(CloudClient::Options{
                .url = "http://127.0.0.1:" + std::to_string(port ? port : server->port()) + "/",
                .apiKey = key});
    }
    // Real seconds go by on the engine's clock, with the network answered on the way.
    void Wait(double seconds) {
        run.RunFrames(static_cast<int>(seconds * 60));
        loopback::RunUntil(run, [] { return !Http::client().Busy(); });
    }
    json Cloud() {
        return json::parse(saves->FindSave(player).value_or(CloudSave{}).profile, nullptr, false);
    }
    long long CloudVersion() { return saves->FindSave(player).value_or(CloudSave{}).version; }
};

TEST_F(CloudAssistantTest, SendsChangedProgressAtMostOnceAMinute) {
    device->Set("pf_current_level", "4");
    CloudAssistant* cloud = Start();
    Wait(1);
    EXPECT_EQ(Cloud(), (json{{"pf_current_level", "4"}}));
    EXPECT_EQ(cloud->sent(), 1);

    device->Set("pf_current_level", "5");
    device->Set("pf_current_level", "6");
    Wait(30);
    EXPECT_EQ(cloud->sent(), 1);  // not yet: the last save was under a minute ago
    Wait(31);
    EXPECT_EQ(Cloud(), (json{{"pf_current_level", "6"}}));
    EXPECT_EQ(CloudVersion(), 2);
    Wait(120);
    EXPECT_EQ(cloud->sent(), 2);  // nothing changed, nothing sent
    EXPECT_EQ(device->Get(CloudClient::keyVersion, ""), "2");
}

TEST_F(CloudAssistantTest, NewerProgressInTheCloudWaitsForThePlayersChoice) {
    // Another device saved twice; this one last saw version 1 and played on.
    saves->PutSave(player, CloudSaves::Hash(token), 0, R"({"pf_current_level":"8"})",
                   "2026-01-01T00:00:00.000Z");
    saves->PutSave(player, "", 1, R"({"pf_current_level":"20"})", "2026-01-01T00:00:00.000Z");
    device->Set(CloudClient::keyVersion, "1");
    device->Set("pf_current_level", "9");
    CloudAssistant* cloud = Start();
    Wait(1);
    ASSERT_TRUE(cloud->conflict());
    EXPECT_EQ((*cloud->conflict())["pf_current_level"], "20");
    Wait(120);
    EXPECT_EQ(cloud->sent(), 0);  // nothing overwritten while the player has not chosen
    EXPECT_EQ(device->Get("pf_current_level", ""), "9");

    cloud->KeepThisDevice();
    Wait(1);
    EXPECT_FALSE(cloud->conflict());
    EXPECT_EQ(Cloud(), (json{{"pf_current_level", "9"}}));
    EXPECT_EQ(saves->FindSave(player)->previous, R"({"pf_current_level":"20"})");
}

TEST_F(CloudAssistantTest, ChoosingTheCloudKeepsThisDeviceAsThePrevious) {
    saves->PutSave(player, CloudSaves::Hash(token), 0, R"({"pf_current_level":"20"})",
                   "2026-01-01T00:00:00.000Z");
    device->Set("pf_current_level", "3");
    device->Set("pf_coin", "50");
    CloudAssistant* cloud = Start();
    Wait(1);
    ASSERT_TRUE(cloud->conflict());
    cloud->KeepTheCloud();
    Wait(61);
    EXPECT_EQ(device->Get("pf_current_level", ""), "20");
    EXPECT_FALSE(device->Has("pf_coin"));
    EXPECT_EQ(json::parse(saves->FindSave(player)->previous),
              (json{{"pf_coin", "50"}, {"pf_current_level", "3"}}));
    EXPECT_EQ(CloudVersion(), 1);
    EXPECT_EQ(cloud->sent(), 0);  // the cloud already holds what the device now has
}

TEST_F(CloudAssistantTest, OfflineItBacksOffAndLosesNothing) {
    device->Set("pf_current_level", "4");
    CloudAssistant* cloud = Start(loopback::ClosedPort());
    Wait(1);
    EXPECT_EQ(cloud->sent(), 1);
    Wait(100);
    EXPECT_EQ(cloud->sent(), 1);  // the next try after two minutes, not one
    Wait(30);
    EXPECT_EQ(cloud->sent(), 2);
    EXPECT_EQ(device->Get("pf_current_level", ""), "4");
    EXPECT_EQ(device->Get(CloudClient::keyVersion, "0"), "0");
}

}  // namespace
