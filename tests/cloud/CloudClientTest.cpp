#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "EngineFixture.h"
#include "Loopback.h"
#include "TempFolder.h"
#include "cloud/CloudClient.h"
#include "platform/services/MemoryPrefsStore.h"
#include "profile/TarselPrefs.h"
#include "tools/server/LiveOpsServer.h"
#include "tools/server/SqliteStorage.h"

namespace {

using nlohmann::json;

const std::string key = "cl0udcl0udcl0udcl0udcl0udcl0udcl0udcl0ud";

struct Outcome {
    std::string error;
    json answer;
};

// Two devices, each its own sealed store, against one live-ops server on loopback.
class CloudClientTest : public EngineTest {
protected:
    TempFolder folder;
    std::unique_ptr<LiveOpsServer> server;
    std::shared_ptr<MemoryPrefsStore> phone = std::make_shared<MemoryPrefsStore>();
    std::shared_ptr<MemoryPrefsStore> tablet = std::make_shared<MemoryPrefsStore>();

    void SetUp() override {
        server = std::make_unique<LiveOpsServer>(LiveOpsServer::Options{
            .apiKey = key, .port = 0, .saves = std::make_shared<SqliteStorage>(folder / "saves.db")});
        ASSERT_EQ(server->Start(), "");
    }
    void TearDown() override {
        Http::Install(nullptr);
        server.reset();
    }
    CloudClient Client(const std::shared_ptr<MemoryPrefsStore>& device, int port = 0) {
        TarselPrefs::Use(device);
        return CloudClient(
            {.url = "http://127.0.0.1:" + std::to_string(port ? port : server->port()) + "/", .apiKey = key});
    }
    Outcome Wait(const std::function<HttpRequestHandle(CloudClient::Done)>& start) {
        std::optional<Outcome> outcome;
        HttpRequestHandle request = start([&](const std::string& error, const json& answer) {
            outcome = Outcome{error, answer};
        });
        if (!loopback::RunUntil(run, [&] { return outcome.has_value(); }))
            return {"the test gave up", json()};
        return *outcome;
    }
};

TEST_F(CloudClientTest, ProgressMovesToAnotherDeviceThroughACode) {
    phone->Set("pf_current_level", "250");
    phone->Set("pf_coin", "900");
    phone->Set("set_music", "0");  // a setting of this device, not progress
    CloudClient onPhone = Client(phone);
    Outcome link = Wait([&](CloudClient::Done done) { return onPhone.Link(std::move(done)); });
    ASSERT_EQ(link.error, "");
    const std::string code = link.answer["code"];
    EXPECT_EQ(phone->Get(CloudClient::keyVersion, ""), "1");

    tablet->Set("pf_current_level", "3");
    tablet->Set("pf_user_gem", "4");
    CloudClient onTablet = Client(tablet);
    Outcome claim = Wait([&](CloudClient::Done done) { return onTablet.Claim(code, std::move(done)); });
    ASSERT_EQ(claim.error, "");
    EXPECT_EQ(tablet->Get("pf_current_level", ""), "250");
    EXPECT_EQ(tablet->Get("pf_coin", ""), "900");
    EXPECT_FALSE(tablet->Has("pf_user_gem"));  // replaced whole, not merged
    EXPECT_FALSE(tablet->Has("set_music"));
    EXPECT_EQ(tablet->Get(CloudClient::keyPlayer, ""), phone->Get(CloudClient::keyPlayer, "?"));
    EXPECT_NE(tablet->Get(CloudClient::keyToken, ""), phone->Get(CloudClient::keyToken, ""));

    // The phone's token has ended; its saves are refused and change nothing on the server.
    CloudClient phoneAgain = Client(phone);
    EXPECT_EQ(Wait([&](CloudClient::Done done) { return phoneAgain.Save(std::move(done)); }).error,
              "Forbidden");
    Outcome used = Wait([&](CloudClient::Done done) { return Client(phone).Claim(code, std::move(done)); });
    EXPECT_NE(used.error, "");
    EXPECT_EQ(phone->Get("pf_current_level", ""), "250");  // a failed claim leaves the device as it was
}

TEST_F(CloudClientTest, ASaveOverNewerProgressIsAConflictWithTheServersSide) {
    phone->Set("pf_current_level", "10");
    CloudClient onPhone = Client(phone);
    Outcome link = Wait([&](CloudClient::Done done) { return onPhone.Link(std::move(done)); });
    ASSERT_EQ(link.error, "");
    CloudClient onTablet = Client(tablet);
    ASSERT_EQ(Wait([&](CloudClient::Done done) {
                  return onTablet.Claim(link.answer["code"], std::move(done));
              }).error,
              "");
    tablet->Set("pf_current_level", "12");
    ASSERT_EQ(Wait([&](CloudClient::Done done) { return onTablet.Save(std::move(done)); }).error, "");

    // The phone played on without knowing; its save is refused with the tablet's progress.
    phone->Set("pf_current_level", "11");
    phone->Set(CloudClient::keyToken, tablet->Get(CloudClient::keyToken, ""));  // as if never replaced
    CloudClient phoneAgain = Client(phone);
    Outcome conflict = Wait([&](CloudClient::Done done) { return phoneAgain.Save(std::move(done)); });
    EXPECT_EQ(conflict.error, "conflict");
    EXPECT_EQ(conflict.answer["version"], 2);
    EXPECT_EQ(conflict.answer["profile"]["pf_current_level"], "12");
    EXPECT_EQ(phone->Get("pf_current_level", ""), "11");  // nothing taken without the player's choice

    // The very progress the server holds, sent again (its first answer lost), is no conflict.
    phone->Set("pf_current_level", "12");
    EXPECT_EQ(Wait([&](CloudClient::Done done) { return phoneAgain.Save(std::move(done)); }).error, "");
    EXPECT_EQ(phone->Get(CloudClient::keyVersion, ""), "2");
}

TEST_F(CloudClientTest, AServerThatIsDownChangesNothing) {
    phone->Set("pf_current_level", "7");
    CloudClient onPhone = Client(phone, loopback::ClosedPort());
    EXPECT_NE(Wait([&](CloudClient::Done done) { return onPhone.Save(std::move(done)); }).error, "");
    EXPECT_NE(Wait([&](CloudClient::Done done) { return onPhone.Claim("ABCD2345", std::move(done)); }).error,
              "");
    EXPECT_EQ(phone->Get("pf_current_level", ""), "7");
    EXPECT_EQ(phone->Get(CloudClient::keyVersion, ""), "0");
}

}  // namespace
