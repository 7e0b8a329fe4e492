// Checking the shipped episodes: every rule, then 200 simulated plays of every level on all cores.
#include <benchmark/benchmark.h>

#include "tools/levels/Checker.h"
#include "tools/levels/Generator.h"

namespace {

void BM_CheckShippedEpisodes(benchmark::State& state) {
    CheckOptions options;
    options.plays = static_cast<int>(state.range(0));
    size_t levels = 0;
    for (auto _ : state) {
        auto report = CheckFolder(QUORLIN_SOURCE_ASSETS "/ep", options);
        // Any finding turns the result into an error that carries only the first finding's text.
        if (!report.findings.empty()) state.SkipWithError(FindingText(report.findings.front()).c_str());
        levels = report.levels.size();
        benchmark::DoNotOptimize(report);
    }
    state.counters["levels"] = static_cast<double>(levels);
    state.counters["cores"] = AvailableCores();
}
// The 200 reaches options.plays through state.range(0). Wall time is the figure because CPU time
// of the calling thread would leave out work done on other threads.
BENCHMARK(BM_CheckShippedEpisodes)->Arg(200)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

void BM_MeasureWinRateOfALateLevel(benchmark::State& state) {
    FolderCheck folder = ValidateFolder(QUORLIN_SOURCE_ASSETS "/ep");
    if (folder.episodes.empty()) {
        state.SkipWithError("no shipped episodes");
        return;
    }
    // A reference into folder, which must therefore outlive the timed loop.
    const LevelRecord& level = folder.episodes.back().levels.back();
    for (auto _ : state) benchmark::DoNotOptimize(MeasureWinRate(level, 200));
    // Makes the reported rate plays per second: 50 iterations count as 10,000 plays. The 200 must
    // match the one passed to MeasureWinRate.
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_MeasureWinRateOfALateLevel)->Unit(benchmark::kMillisecond);

}  // namespace
