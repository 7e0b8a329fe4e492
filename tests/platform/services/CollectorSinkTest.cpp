#include <gtest/gtest.h>

#include <mutex>

#include "EngineFixture.h"
#include "Loopback.h"
#include "TempFolder.h"
#include "platform/services/CollectorSink.h"
#include "platform/services/ScriptedHttpClient.h"

namespace {
using json = nlohmann::json;

AnalyticsEvent Numbered(int n) {
    return {.time = "2026-03-02T10:00:00.000Z", .name = "GAME_STARTED", .params = {{"N", n}}, .player = "p1"};
}

// The numbers of the events in a collector's batches, in the order they arrived.
std::vector<int> Numbers(const std::vector<std::string>& bodies) {
    std::vector<int> numbers;
    for (const std::string& body : bodies) {
        json batch = json::parse(body);
        for (const json& event : batch["events"]) numbers.push_back(event["params"]["N"]);
    }
    return numbers;
}

std::vector<int> Range(int from, int to) {
    std::vector<int> numbers;
    for (int n = from; n < to; ++n) numbers.push_back(n);
    return numbers;
}

class CollectorSinkTest : public EngineTest {
protected:
    TempFolder folder;
    CollectorSink::Options Options(const std::string& url) {
        return {.url = url, .apiKey = "test-key", .queueFile = folder / "queue.jsonl"};
    }
};

// A collector on loopback that keeps the bodies it was sent with the right key.
class LoopbackCollector {
public:
    LoopbackCollector() {
        server.server.Post("/collect", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex);
            if (request.get_header_value("x-api-key") != "test-key") {
                response.status = 401;
                return;
            }
            bodies.push_back(request.body);
            response.set_content("{\"stored\":1}", "application/json");
        });
        server.Start();
    }
    std::vector<std::string> Bodies() {
        std::lock_guard lock(mutex);
        return bodies;
    }
    loopback::TestServer server;

private:
    std::mutex mutex;
    std::vector<std::string> bodies;
};

TEST_F(CollectorSinkTest, ALoopbackCollectorReceivesEveryEventOnceInBatches) {
    LoopbackCollector collector;
    auto sink = std::make_unique<CollectorSink>(Options(collector.server.url("/collect")));
    for (int n = 0; n < 250; ++n) sink->Write(Numbered(n));
    ASSERT_TRUE(loopback::RunUntil(run, [&] {
        sink->Poll();
        return sink->Unsent() == 0;
    }));
    std::vector<std::string> bodies = collector.Bodies();
    EXPECT_EQ(bodies.size(), 3u);  // batches of at most 100
    EXPECT_EQ(Numbers(bodies), Range(0, 250));
    EXPECT_EQ(json::parse(bodies[0])["events"][0], (json{{"t", "2026-03-02T10:00:00.000Z"},
                                                         {"event", "GAME_STARTED"},
                                                         {"params", {{"N", 0}}},
                                                         {"player", "p1"}}));
    EXPECT_FALSE(std::filesystem::exists(folder / "queue.jsonl"));

    // A restart finds nothing left to send.
    sink = std::make_unique<CollectorSink>(Options(collector.server.url("/collect")));
    EXPECT_EQ(sink->Unsent(), 0u);
}

TEST_F(CollectorSinkTest, OfflineEventsWaitOnDiskAndLeaveOnceTheCollectorIsThere) {
    std::string url = "http://127.0.0.1:" + std::to_string(loopback::ClosedPort()) + "/collect";
    {
        CollectorSink sink(Options(url));
        for (int n = 0; n < 5; ++n) sink.Write(Numbered(n));
        run.RunFrames(30);
        sink.Poll();
        EXPECT_EQ(sink.Unsent(), 5u);
    }
    LoopbackCollector collector;
    CollectorSink sink(Options(collector.server.url("/collect")));
    EXPECT_EQ(sink.Unsent(), 5u);
    sink.Write(Numbered(5));
    ASSERT_TRUE(loopback::RunUntil(run, [&] {
        sink.Poll();
        return sink.Unsent() == 0;
    }));
    EXPECT_EQ(Numbers(collector.Bodies()), Range(0, 6));
}

TEST_F(CollectorSinkTest, AFullQueueLetsTheOldestGo) {
    auto http = std::make_shared<ScriptedHttpClient>();
    Http::Install(http);
    http->Respond("https://collect.test/collect", {.error = "no route to host"});
    CollectorSink::Options options = Options("https://collect.test/collect");
    options.maxQueued = 20;
    {
        CollectorSink sink(options);
        for (int n = 0; n < 45; ++n) {
            sink.Write(Numbered(n));
            sink.Poll();
            run.RunFrames(1);
        }
        run.RunFrames(1);
        EXPECT_EQ(sink.Unsent(), 20u);
    }
    http->RespondOk("https://collect.test/collect", "{}");
    CollectorSink sink(options);  // the same queue after a restart
    EXPECT_EQ(sink.Unsent(), 20u);
    size_t before = http->sent.size();
    sink.Poll();
    run.RunFrames(1);
    ASSERT_EQ(http->sent.size(), before + 1);
    EXPECT_EQ(Numbers({http->sent.back().body}), Range(25, 45));
}

TEST_F(CollectorSinkTest, BatchesStayInsideTheServersBodyLimit) {
    auto http = std::make_shared<ScriptedHttpClient>();
    Http::Install(http);
    http->RespondOk("https://collect.test/collect", "{}");
    CollectorSink sink(Options("https://collect.test/collect"));
    for (int n = 0; n < 100; ++n) {
        AnalyticsEvent event = Numbered(n);
        event.params["REPORT"] = std::string(2000, 'x');  // a crash report's size
        sink.Write(event);
    }
    ASSERT_TRUE(run.RunUntil(
        [&] {
            sink.Poll();
            return sink.Unsent() == 0;
        },
        60));
    std::vector<std::string> bodies;
    for (const HttpRequest& request : http->sent) {
        EXPECT_LE(request.body.size(), CollectorSink::Options{}.batchBytes);
        bodies.push_back(request.body);
    }
    EXPECT_GE(bodies.size(), 5u);
    EXPECT_EQ(Numbers(bodies), Range(0, 100));
}

TEST_F(CollectorSinkTest, FailuresBackOffAndRefusedBatchesAreDropped) {
    auto http = std::make_shared<ScriptedHttpClient>();
    Http::Install(http);
    const std::string url = "https://collect.test/collect";
    http->Respond(url, {.status = 503});
    CollectorSink sink(Options(url));
    sink.Write(Numbered(0));
    // Real seconds at which a send was tried over 20 s: after 1, 2, 4, 8 s of waiting.
    std::vector<int> tries;
    for (int frame = 0; frame < 20 * 60; ++frame) {
        size_t before = http->sent.size();
        sink.Poll();
        run.RunFrames(1);
        if (http->sent.size() > before) tries.push_back(frame / 60);
    }
    EXPECT_EQ(tries, (std::vector<int>{0, 1, 3, 7, 15}));
    sink.Poll();  // as the game's frame does
    EXPECT_LE(engine.SecondsUntilNextFrame(), 16.0) << "a resting game wakes to try again";
    EXPECT_EQ(sink.Unsent(), 1u);
    EXPECT_EQ(http->sent[0].headers, (std::vector<std::pair<std::string, std::string>>{
                                         {"Content-Type", "application/json"}, {"x-api-key", "test-key"}}));

    // A batch the collector can never take is not sent again and again.
    for (long status : {400L, 413L}) {
        SCOPED_TRACE(status);
        http->Respond(url, {.status = status});
        sink.Write(Numbered(1));
        ASSERT_TRUE(run.RunUntil(
            [&] {
                sink.Poll();
                return sink.Unsent() == 0;
            },
            70));
    }
}

}  // namespace
