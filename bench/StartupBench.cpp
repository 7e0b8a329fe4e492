// From the first frame to play of level 1 (a first run), with the
// shipped episodes: offline, and with servers set whose address refuses connections. The two
// should be alike; a server that is down must not slow the start.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Scene.h"
#include "board/SessionAssistant.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/headless/HeadlessRunner.h"

namespace {

// A port on this machine where nothing listens (the discard port, closed on a normal machine).
const std::string downServer = "http://127.0.0.1:9/";

void Startup(benchmark::State& state, const Settings& settings) {
    std::string folder = (std::filesystem::temp_directory_path() / "quorlin-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Engine engine;
        HeadlessRunner run(engine);
        Resources::SetRoot(QUORLIN_SOURCE_ASSETS);
        Application::UseDataDir(folder);
        state.ResumeTiming();
        BuildScene(settings);
        frames = 0;
        while (!SessionAssistant::main->isPlaying && frames < 3600) {
            run.RunFrames(1);
            ++frames;
        }
    }
    state.counters["frames"] = frames;
    std::filesystem::remove_all(folder);
    Application::SetDataFolders({}, {});
}

void BM_StartupOffline(benchmark::State& state) {
    Startup(state, {});
}
void BM_StartupServerDown(benchmark::State& state) {
    Startup(state, {.contentUrl = downServer,
                    .gatewayUrl = downServer + "prod/",
                    .apiKey = "Zq0SL6mUbyEeVw8xHnJ3TfCk4pRd7aGiYo2Ms9Xu"});
}

BENCHMARK(BM_StartupOffline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupServerDown)->Unit(benchmark::kMillisecond);

}  // namespace
