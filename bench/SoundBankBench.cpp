#include <benchmark/benchmark.h>

#include "services/SoundBank.h"

// Both are made when the scene is built, so together they are part of the start-up time.
static void BM_SoundBankEffects(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(SoundBank::Effects());
}
BENCHMARK(BM_SoundBankEffects)->Unit(benchmark::kMillisecond);

static void BM_SoundBankTracks(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(SoundBank::Tracks());
}
BENCHMARK(BM_SoundBankTracks)->Unit(benchmark::kMillisecond);
