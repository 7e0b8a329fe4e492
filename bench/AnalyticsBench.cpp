#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "platform/engine/Engine.h"
#include "platform/services/CollectorSink.h"
#include "platform/services/JsonLinesSink.h"
#include "platform/services/ScriptedHttpClient.h"

namespace {

// An event with the context of a level's end, about as large as the game's largest.
AnalyticsEvent LevelEvent() {
    nlohmann::json params = nlohmann::json::object();
    for (const char* key :
         {"PLATFORM", "PLAYER_DAYS_SINCE_INSTALL", "PLAYER_ID", "DID_PLAYER_EVER_PAY",
          "DID_PLAYER_EVER_WATCH_REWARD_AD", "PLAYER_TOTAL_PLAY_COUNT", "SESSION_COUNT_PLAY", "LEVEL_ID",
          "PLAY_COUNT_THIS_LEVEL_BEFORE", "USE_ITEM_TOTAL_COUNT", "USE_ITEM_UNDO_COUNT",
          "USE_ITEM_HINT_COUNT", "USE_ITEM_SHUFFLE_COUNT", "HOW_MANY_STAR", "COUNT_CONTINUE", "PLAY_TIME"})
        params[key] = "1234";
    return {.time = "2026-12-23T10:59:34.437Z",
            .name = "GAME_CLEAR",
            .params = params,
            .player = "074254c1bb0afe4c946546de6fdf796b"};
}

std::filesystem::path Folder(const char* name) {
    auto folder = std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    return folder;
}

// One event appended to a service's file on the frame that reports it, rotation included.
void BM_JsonLinesWrite(benchmark::State& state) {
    auto folder = Folder("quorlin-bench-lines-");
    JsonLinesSink sink(folder / "events.jsonl");
    AnalyticsEvent event = LevelEvent();
    for (auto _ : state) sink.Write(event);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_JsonLinesWrite);

// One event queued for the collector while offline with the queue full at 10,000: the oldest goes,
// and every thousandth event rewrites the queue file.
void BM_CollectorWriteFullQueue(benchmark::State& state) {
    Engine engine;
    Http::Install(std::make_shared<ScriptedHttpClient>());
    auto folder = Folder("quorlin-bench-collect-");
    CollectorSink sink(
        {.url = "https://collect.test/collect", .apiKey = "k", .queueFile = folder / "queue.jsonl"});
    AnalyticsEvent event = LevelEvent();
    for (int i = 0; i < 10'000; ++i) sink.Write(event);
    for (auto _ : state) sink.Write(event);
    state.counters["queued"] = static_cast<double>(sink.Unsent());
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_CollectorWriteFullQueue);

}  // namespace
