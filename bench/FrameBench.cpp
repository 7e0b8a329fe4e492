// One drawn frame through the SDL renderer into an offscreen target (SDL's dummy video driver, so
// no display is needed): the level map and a full seven-floor board, at a phone's 540 × 960 and
// at the canvas's own 1080 × 1920. Also the decoding of every shipped episode.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/LevelRunner.h"
#include "app/Scene.h"
#include "utils/GameContext.h"
#include "board/FieldAssistant.h"
#include "board/SessionAssistant.h"
#include "board/Slot.h"
#include "platform/engine/DrawList.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/sdl/SdlApp.h"
#include "screens/UIAssistant.h"

namespace {

LevelProfile SevenFloors() {
    LevelProfile profile;
    profile.level = 1;
    profile.floors = 7;
    profile.width = profile.height = 9;
    for (int f = 0; f < 7; ++f)
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x) profile.slots->emplace_back(int3(f, x, y));
    return profile;
}

enum class Frame { Map, SevenFloors, WakeOnMap };

void DrawnFrame(benchmark::State& state, Frame frame) {
    const bool board = frame == Frame::SevenFloors;
    int width = static_cast<int>(state.range(0)), height = width * 16 / 9;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string folder = (std::filesystem::temp_directory_path() / "quorlin-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    {
        Engine engine;
        HeadlessRunner run(engine);
        Resources::SetRoot(QUORLIN_SOURCE_ASSETS);
        Application::UseDataDir(folder);
        SdlApp app;
        std::string error;
        if (!app.Open(width, height, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        const GameContext& game = BuildScene();
        run.RunUntil([] { return SessionAssistant::main && SessionAssistant::main->isPlaying; }, 10);
        if (board) {
            StartLevelFromProfile(SevenFloors());
            run.RunUntil([] { return !SessionAssistant::main->isPlaying; }, 5);
            run.RunUntil(
                [] {
                    return SessionAssistant::main->isPlaying && !Slot::all.empty() && Slot::busyList.empty();
                },
                10);
        } else {
            game.pages->ShowPage("MainUI");
        }
        run.RunFor(2);  // every page animation has ended
        size_t commands = 0;
        if (frame == Frame::WakeOnMap) {
            // A resting window's wake that changes nothing: the frame, the questions when the next
            // one is due, and the draw list, which the window finds the same as the one shown.
            Engine::SetAttended(false);
            run.RunFrames(2);
            app.Draw(BuildDrawList());
            for (auto _ : state) {
                run.RunFrames(1);
                benchmark::DoNotOptimize(engine.SecondsUntilNextFrame());
                benchmark::DoNotOptimize(app.Draw(BuildDrawList()));
                benchmark::DoNotOptimize(engine.SecondsUntilNextFrame());
            }
            state.counters["components"] = static_cast<double>(engine.componentCount());
        } else {
            for (auto _ : state) {
                DrawList list = BuildDrawList();
                commands = list.size();
                app.Repaint();
                app.Draw(std::move(list));
                app.Present();
            }
            state.counters["commands"] = static_cast<double>(commands);
        }
    }
    unsetenv("SDL_VIDEODRIVER");
    std::filesystem::remove_all(folder);
    Application::SetDataFolders({}, {});
}

void BM_DrawnFrameMap(benchmark::State& state) {
    DrawnFrame(state, Frame::Map);
}
void BM_DrawnFrameSevenFloors(benchmark::State& state) {
    DrawnFrame(state, Frame::SevenFloors);
}
void BM_WakeOnMap(benchmark::State& state) {
    DrawnFrame(state, Frame::WakeOnMap);
}
BENCHMARK(BM_DrawnFrameMap)->Arg(540)->Arg(1080)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawnFrameSevenFloors)->Arg(540)->Arg(1080)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WakeOnMap)->Arg(540)->Unit(benchmark::kMillisecond);

// Every shipped episode from its text to the levels it holds, as the game reads them.
void BM_DecodeShippedEpisodes(benchmark::State& state) {
    std::vector<std::string> texts;
    for (const auto& entry : std::filesystem::directory_iterator(QUORLIN_SOURCE_ASSETS "/ep")) {
        if (entry.path().filename().string().rfind("ep_", 0) != 0) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        texts.push_back(text.str());
    }
    size_t levels = 0;
    for (auto _ : state) {
        levels = 0;
        for (const std::string& text : texts) {
            int version = 0;
            if (auto read = FieldAssistant::ReadStoredEpisode(text, version)) levels += read->size();
        }
    }
    state.counters["episodes"] = static_cast<double>(texts.size());
    state.counters["levels"] = static_cast<double>(levels);
}
BENCHMARK(BM_DecodeShippedEpisodes)->Unit(benchmark::kMillisecond);

}  // namespace
