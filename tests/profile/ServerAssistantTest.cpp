/*
 * Runs ServerAssistant against HTTP servers on the loopback interface and checks what its callback
 * receives. The base fixture builds the assistant and records callbacks in an Outcome, while
 * ReadVersion drives engine frames until the routine ends, so a test reads the Outcome only
 * afterwards. A successful call brings an empty error and the raw body, and a failed one brings an
 * error and empty data. Offline or destroyed assistants end their routine with no callback, which
 * the texts alone could not show, so calls are counted as well.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <mutex>

#include "EngineFixture.h"
#include "Loopback.h"
#include "platform/engine/Resources.h"
#include "profile/ServerAssistant.h"
#include "tools/server/LiveOpsServer.h"
#include "utils/ProjectParameters.h"

namespace {

using nlohmann::json;

// Default for both the assistant and the live-ops server, so a key mismatch happens only where a
// test passes another key.
const std::string key = "Zq0SL6mUbyEeVw8xHnJ3TfCk4pRd7aGiYo2Ms9Xu";

struct Outcome {
    int calls = 0;
    std::string error, data;
};

class ServerAssistantTest : public EngineTest {
protected:
    ProjectParameters* parameters = nullptr;
    Outcome outcome;

    void SetUp() override {
        parameters = GameObject::Create("ProjectParameters")->AddComponent<ProjectParameters>();
        // Kept small because the test with the silent server has to wait out this limit in real
        // time.
        parameters->server_time_out = 1;
    }
    void TearDown() override { Http::Install(nullptr); }

    ServerAssistant* Assistant(const std::string& gatewayUrl, const std::string& apiKey = key) {
        return GameObject::Create("ServerAssistant")
            ->AddComponent<ServerAssistant>(
                ServerAssistant::Options{.gatewayUrl = gatewayUrl, .apiKey = apiKey});
    }
    // The callback writes into the fixture through this. It counts up and never resets, so a test
    // that reads twice and wants fresh values must clear outcome between the reads.
    ServerAssistant::InvokeCallback Record() {
        return [this](const std::string& error, const std::string& data) {
            ++outcome.calls;
            outcome.error = error;
            outcome.data = data;
        };
    }
    // Reads the version record and waits for the read to end (bounded in real time).
    void ReadVersion(const std::string& gatewayUrl, const std::string& apiKey = key) {
        // A fatal assertion here leaves only this helper, so the expectations in the calling test
        // still run after a read that did not end.
        RoutineHandle read = Assistant(gatewayUrl, apiKey)->WaitGetVersion(Record());
        ASSERT_TRUE(loopback::RunUntil(run, [&] { return read.done(); }));
    }
    static std::string Gateway(int port) { return "http://127.0.0.1:" + std::to_string(port) + "/prod/"; }
};

// A live-ops server with one version record for this game on this platform.
class WithLiveOpsServer : public ServerAssistantTest {
protected:
    std::unique_ptr<LiveOpsServer> server;
    void SetUp() override {
        ServerAssistantTest::SetUp();
        // The table name maps to a list holding one record. Its Title and Platform are the two
        // values that the version read sends as its Key.
        json records = {
            {"VersionData",
             {{{"Title", "Quorlin"}, {"Platform", "Linux"}, {"Version", "1.2.4"}, {"Terms", "2.1"}}}}};
        // Port 0 lets the system pick a free port, so tests must ask server->port() for the real
        // one.
        server = std::make_unique<LiveOpsServer>(LiveOpsServer::Options{
            .contentDir = testing::TempDir(), .records = records, .apiKey = key, .port = 0});
        // Start reports failure as text and success as an empty string. A fatal failure in SetUp
        // also keeps the test body from running.
        ASSERT_EQ(server->Start(), "");
    }
    void TearDown() override {
        // The base goes first, so the HTTP client is reset while the server still exists.
        ServerAssistantTest::TearDown();
        server.reset();
    }
};

// Compares text, not parsed JSON, so member order and spacing count. A plain nlohmann::json object
// sorts its keys and would put Key before TableName and Platform before Title, which would fail
// here.
TEST(ServerAssistantBody, VersionReadBodyIsCompactInTheGatewaysOrder) {
    EXPECT_EQ(
        ServerAssistant::VersionReadBody(),
        R"({"operation":"read","payload":{"TableName":"VersionData","Key":{"Title":"Quorlin","Platform":"Linux"}}})");
}

TEST_F(WithLiveOpsServer, ReadsTheVersionRecord) {
    ReadVersion(Gateway(server->port()));
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.error, "");
    json record = json::parse(outcome.data);
    EXPECT_EQ(record["Item"]["Version"], "1.2.4");
    EXPECT_EQ(record["Item"]["Terms"], "2.1");
}

TEST_F(WithLiveOpsServer, AWrongKeyIsAnErrorWithoutData) {
    ReadVersion(Gateway(server->port()), "not-the-key");
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.error, "HTTP 403");
    EXPECT_EQ(outcome.data, "");
}

TEST_F(WithLiveOpsServer, AStoppedServerIsAnError) {
    // Read before Stop, while the server is still listening.
    int port = server->port();
    server->Stop();
    ReadVersion(Gateway(port));
    EXPECT_EQ(outcome.calls, 1);
    // The wording of a connection failure is left open; it only has to be there.
    EXPECT_NE(outcome.error, "");
    EXPECT_EQ(outcome.data, "");
}

TEST_F(ServerAssistantTest, AServerThatNeverAnswersEndsWithTheTimeOut) {
    loopback::SilentServer silent;
    ReadVersion(Gateway(silent.port));
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_NE(outcome.error.find("timed out"), std::string::npos) << outcome.error;
    EXPECT_EQ(outcome.data, "");
}

TEST_F(ServerAssistantTest, GatewayAnswersReachTheCallerAsTheyCame) {
    loopback::TestServer gateway;
    // The route is the gateway prefix, then the function name, then a closing slash.
    gateway.server.Post("/prod/dynamodb/", [](const httplib::Request& req, httplib::Response& res) {
        // The key picks the answer, so one route serves both the failing and the succeeding read.
        if (req.get_header_value("x-api-key") == "broken") {
            res.status = 500;
            res.set_content(R"({"message":"Internal server error"})", "application/json");
        } else {
            res.set_content("<html>not json</html>", "text/html");
        }
    });
    gateway.Start();

    ReadVersion(gateway.url("/prod/"), "broken");
    EXPECT_EQ(outcome.error, "HTTP 500");
    // The 500 answer did carry a JSON body, but an error status drops it.
    EXPECT_EQ(outcome.data, "");

    // The body is handed over unparsed; making sense of it is the caller's work.
    outcome = {};
    ReadVersion(gateway.url("/prod/"));
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(outcome.data, "<html>not json</html>");
}

TEST_F(ServerAssistantTest, OneCallPostsToTheFunctionWithKeyAndTimeOut) {
    loopback::TestServer gateway;
    // The handler runs on a server thread, so the copied request is guarded on both sides.
    std::mutex seenLock;
    httplib::Request seen;
    gateway.server.Post("/prod/ping/", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard<std::mutex> hold(seenLock);
        seen = req;
        res.set_content("{}", "application/json");
    });
    gateway.Start();

    ServerAssistant* assistant = Assistant(gateway.url("/prod/"));
    // LambdaInvoke only yields the routine, which StartRoutine must run. WaitGetVersion, used
    // elsewhere, returns a handle that is already started.
    RoutineHandle call = assistant->StartRoutine(assistant->LambdaInvoke("ping", "", Record()));
    ASSERT_TRUE(loopback::RunUntil(run, [&] { return call.done(); }));
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.data, "{}");
    std::lock_guard<std::mutex> hold(seenLock);
    EXPECT_EQ(seen.body, "");
    // An empty payload still announces its length.
    EXPECT_EQ(seen.get_header_value("Content-Length"), "0");
    EXPECT_EQ(seen.get_header_value("Content-Type"), "application/json");
    EXPECT_EQ(seen.get_header_value("x-api-key"), key);
}

TEST_F(ServerAssistantTest, OfflineTheWaitEndsAtOnceWithoutACallback) {
    std::atomic<int> received = 0;
    loopback::TestServer gateway;
    gateway.server.Post("/prod/dynamodb/", [&](const httplib::Request&, httplib::Response& res) {
        ++received;
        res.set_content("{}", "application/json");
    });
    gateway.Start();

    Application::internetReachable = false;
    RoutineHandle noNetwork = Assistant(gateway.url("/prod/"))->WaitGetVersion(Record());
    RoutineHandle noGateway = Assistant("")->WaitGetVersion(Record());
    // Checked before any frame runs, so the routines must have ended inside the call itself.
    EXPECT_TRUE(noNetwork.done());
    EXPECT_TRUE(noGateway.done());
    // Extra frames give a late request or callback the chance to show up.
    run.RunFrames(10);
    EXPECT_EQ(outcome.calls, 0);
    EXPECT_EQ(received, 0);
}

TEST_F(ServerAssistantTest, DestroyingTheAssistantCancelsItsCall) {
    loopback::SilentServer silent;
    ServerAssistant* assistant = Assistant(Gateway(silent.port));
    RoutineHandle read = assistant->WaitGetVersion(Record());
    // Lets the call get under way before its owner is destroyed.
    run.RunFrames(2);
    GameObject::Destroy(assistant->gameObject);
    run.RunFrames(2);
    // The handle is queried after its assistant was destroyed, so it has to stay usable without
    // it.
    EXPECT_TRUE(read.done());
    EXPECT_FALSE(Http::client().IsPending(1));
    EXPECT_EQ(outcome.calls, 0);
}

}  // namespace
