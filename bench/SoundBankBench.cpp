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

// The music is made as it plays, on the audio thread: the CPU ten seconds of the map's track take,
// in the pieces the sound device asks for.
static void BM_MusicTenSeconds(benchmark::State& state) {
    const auto tracks = SoundBank::Tracks();
    const AudioClip& main = *tracks.front().clips.front();
    std::vector<int16_t> piece(256);
    for (auto _ : state) {
        auto stream = main.openStream();
        for (int i = 0; i < 10 * AudioClip::frequency / 256; ++i) stream->Read(piece.data(), piece.size());
        benchmark::DoNotOptimize(piece.data());
    }
}
BENCHMARK(BM_MusicTenSeconds)->Unit(benchmark::kMillisecond);

// Effects are made as they play too: the audio thread's CPU for the first buffer of each of them
// (the sound device asks for 1024 frames at a time), which is what delays an effect's start ...
static void BM_EffectsFirstBuffer(benchmark::State& state) {
    const auto effects = SoundBank::Effects();
    std::vector<int16_t> buffer(1024);
    for (auto _ : state)
        for (const auto& effect : effects) {
            effect.clips.front()->openStream()->Read(buffer.data(), buffer.size());
            benchmark::DoNotOptimize(buffer.data());
        }
}
BENCHMARK(BM_EffectsFirstBuffer)->Unit(benchmark::kMicrosecond);

// ... and for every effect played through once.
static void BM_EffectsPlayedThrough(benchmark::State& state) {
    const auto effects = SoundBank::Effects();
    std::vector<int16_t> buffer(1024);
    for (auto _ : state)
        for (const auto& effect : effects) {
            const AudioClip& clip = *effect.clips.front();
            auto stream = clip.openStream();
            for (size_t done = 0; done < clip.frames(); done += buffer.size())
                stream->Read(buffer.data(), buffer.size());
            benchmark::DoNotOptimize(buffer.data());
        }
}
BENCHMARK(BM_EffectsPlayedThrough)->Unit(benchmark::kMillisecond);
