#include <benchmark/benchmark.h>

#include "app/LevelRunner.h"
#include "app/Scene.h"
#include "board/BoxAssistant.h"
#include "board/SessionAssistant.h"
#include "board/Slot.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EventSystem.h"
#include "platform/headless/HeadlessRunner.h"

namespace {

LevelProfile FullBoard(int floors, int size) {
    LevelProfile profile;
    profile.level = 1;
    profile.floors = floors;
    profile.width = profile.height = size;
    for (int f = 0; f < floors; ++f)
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) profile.slots->emplace_back(int3(f, x, y));
    return profile;
}

void StartAndSettle(HeadlessRunner& run, const LevelProfile& profile) {
    StartLevelFromProfile(profile);
    // The start shows the loading page first; the level before plays on until then.
    run.RunUntil([] { return !SessionAssistant::main->isPlaying; }, 5);
    run.RunUntil(
        [] { return SessionAssistant::main->isPlaying && !Slot::all.empty() && Slot::busyList.empty(); }, 5);
}

void Tap(Slot* tile) {
    EventSystem::Tap(Camera::main->WorldToScreenPoint(tile->transform().position()));
}

// The cover rule over every tile of a full seven-floor 9 × 9 board (567 tiles).
void BM_CheckVisibleAll(benchmark::State& state) {
    Engine engine;
    HeadlessRunner run(engine);
    BuildScene();
    StartAndSettle(run, FullBoard(7, 9));
    for (auto _ : state) SessionAssistant::main->CheckVisibleAll();
    state.counters["tiles"] = static_cast<double>(Slot::all.size());
}
BENCHMARK(BM_CheckVisibleAll)->Unit(benchmark::kMicrosecond);

// One whole tap that completes a run: accepted, flown to the tray, landed, cleared and removed.
// Timed over the frames it takes; "frames" is how many headless frames that is.
void BM_WholeTap(benchmark::State& state) {
    Engine engine;
    HeadlessRunner run(engine);
    BuildScene();
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        StartAndSettle(run, FullBoard(1, 3));
        for (int x = 0; x < 3; ++x) Slot::GetSlot(0, x, 0)->SetColorId(0);
        for (int x = 0; x < 2; ++x) {
            Tap(Slot::GetSlot(0, x, 0));
            run.RunUntil([] { return Slot::busyList.empty(); }, 2);
        }
        state.ResumeTiming();
        Tap(Slot::GetSlot(0, 2, 0));
        frames = 0;
        while (!(BoxAssistant::main->IsEmpty() && Slot::busyList.empty() && Slot::all.size() == 6)) {
            run.RunFrames(1);
            ++frames;
        }
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_WholeTap)->Unit(benchmark::kMicrosecond);

}  // namespace
