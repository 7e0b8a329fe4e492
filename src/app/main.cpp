#include <sys/resource.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <locale>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/CommandLine.h"
#include "app/LevelRunner.h"
#include "app/LevelScene.h"
#include "app/Preferences.h"
#include "app/Replay.h"
#include "app/SaveNotices.h"
#include "app/Scene.h"
#include "app/SecondStart.h"
#include "app/Settings.h"
#include "app/Startup.h"
#include "app/Trace.h"
#include "cloud/CloudCommands.h"
#include "decoration/DecorationPages.h"
#include "platform/engine/Audio.h"
#include "platform/engine/DrawList.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FolderLock.h"
#include "platform/engine/Language.h"
#include "platform/engine/PlayerInput.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ShippedData.h"
#include "platform/engine/Time.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/SdlAudioOutput.h"
#include "platform/services/CrashReporter.h"
#include "profile/TarselPrefs.h"
#include "services/Consent.h"
#include "services/TrackingAssistant.h"
#include "store/StoreAssistant.h"

namespace {

// The stored switch of the whole screen, set by F11 and Alt+Enter.
constexpr const char* fullscreenKey = "set_Fullscreen";

// Prices are written with the group and decimal marks of the desktop's language.
void UsePriceMarksOfTheDesktop() {
    try {
        std::locale desktop("");
        const auto& marks = std::use_facet<std::numpunct<char>>(desktop);
        StoreAssistant::groupMark = marks.thousands_sep();
        StoreAssistant::decimalMark = marks.decimal_point();
        if (StoreAssistant::groupMark == StoreAssistant::decimalMark) StoreAssistant::groupMark = ',';
    } catch (const std::runtime_error&) {
        // an unknown locale keeps the default marks
    }
}

// One JSON line: the frames run, the median and 99th percentile of a frame's work, peak memory.
void PrintStats(const HeadlessRunner& runner) {
    std::vector<float> times = runner.frameMicros;
    std::sort(times.begin(), times.end());
    auto at = [&](double q) {
        return times.empty() ? 0.f : times[static_cast<size_t>(q * (times.size() - 1))];
    };
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("{\"frames\":%zu,\"frame_us_p50\":%.1f,\"frame_us_p99\":%.1f,\"peak_rss_mb\":%.1f}\n",
                times.size(), at(0.5), at(0.99), static_cast<double>(usage.ru_maxrss) / 1024.0);
}

// The last analytics batch gets a few seconds to reach the collector; what is left stays queued
// for the next start.
void FinishSending(HeadlessRunner& runner) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (TrackingAssistant::main && TrackingAssistant::main->HasUnsentEvents() &&
           std::chrono::steady_clock::now() < deadline) {
        runner.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The window's size the run's input is given in: the record's when replaying.
InputRouter RouterFor(const Options& options, const RunInput& input) {
    return input.tape ? InputRouter(input.tape->start.width, input.tape->start.height)
                      : InputRouter(options.windowWidth, options.windowHeight);
}

int RunHeadless(Engine& engine, const Options& options, const Settings& settings, RunInput& input) {
    HeadlessRunner runner(engine);
    runner.recordFrameTimes = options.stats;
    InputRouter router = RouterFor(options, input);
    // The frames of a run without the built-in player: a replay's until it ends, else --frames
    // (a second without it).
    auto play = [&] {
        if (!input.lastFrame) input.lastFrame = 60;
        while (!input.Ended(Time::frameCount) && !Application::quitRequested && !SaveFailed()) {
            for (const PlayerInput& in : input.ForFrame(Time::frameCount, {})) router.Apply(in, engine);
            runner.RunFrames(1);
        }
    };
    int code = 0;
    if (!options.level.empty()) {
        code = RunLevel(options, settings, runner, play);
    } else {
        const GameContext& game = BuildScene(settings);
        // A recorded run of the built-in player takes its taps as the window's input, in the
        // window's pixels, so that its record replays it.
        std::function<void(Vector2)> tapAsInput;
        if (input.recorder)
            tapAsInput = [&](Vector2 canvas) {
                Vector2 at = router.ToWindow(canvas);
                const int x = static_cast<int>(std::floor(at.x)), y = static_cast<int>(std::floor(at.y));
                using Kind = PlayerInput::Kind;
                for (const PlayerInput& in : input.ForFrame(Time::frameCount, {{Kind::Press, x, y}, {Kind::Release, x, y}}))
                    router.Apply(in, engine);
            };
        if (options.autoplay)
            code = RunAutoplay(options, runner, game, tapAsInput);
        else
            play();
        FinishSending(runner);
    }
    if (input.recorder) input.recorder->End(Time::frameCount);
    if (SaveFailed()) {
        std::fprintf(stderr, "quorlin: the game cannot be saved: %s\n", TarselPrefs::saveProblem().c_str());
        return 1;
    }
    if (options.stats && code == 0) PrintStats(runner);
    return code;
}

// The window's run: build makes what it shows once the window is open (an exit code when it
// cannot).
int RunWindow(Engine& engine, const Options& options, RunInput& input,
              const std::function<std::optional<int>()>& build) {
    SdlApp app;
    std::string error;
    // The player's last choice of F11 or Alt+Enter, unless the command line asks for the whole
    // screen; a replay plays in the recorded window's size.
    const bool fullscreen = options.fullscreen || (!input.tape && TarselPrefs::GetBool(fullscreenKey, false));
    if (!app.Open(options.windowWidth, options.windowHeight, error, fullscreen)) {
        std::fprintf(stderr, "quorlin: %s\n", error.c_str());
        return 1;
    }
    app.onFullscreenSwitched = [](bool on) {
        TarselPrefs::SetBool(fullscreenKey, on);
        TarselPrefs::Save();
    };
    SdlAudioOutput::Install();
    Application::readScreen = [&app] { return app.ReadScreen(BuildDrawList()); };
    Application::setClipboardText = SdlApp::SetClipboardText;
    // A player's links open in the desktop's browser; a replay or a screenshot opens none.
    Application::openUrlsForReal = !input.tape && options.screenshot.empty();
    if (std::optional<int> failed = build()) return *failed;
    InputRouter router = RouterFor(options, input);
    // A screenshot, a record and a replay step at the fixed rate and draw every frame, so that they
    // show the same moment, and take the same input on the same frame, every time.
    const bool fixedStep = !options.screenshot.empty() || input.tape || input.recorder;
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    // Endless motion plays while the window has the focus and the player did something in the
    // last few seconds; then it holds still and the game rests until the next input.
    constexpr auto attention = std::chrono::seconds(5);
    auto lastInput = last;
    int code = 0;
    bool moving = true;  // something changed in the last frame: the next one follows at once
    for (int frame = 1;; ++frame) {
        // While something moves, the next frame comes at the frame rate; at rest the loop sleeps
        // until input or the engine's next timer. Hidden, it looks in at most once a second.
        double rest = moving || fixedStep ? 0 : engine.SecondsUntilNextFrame();
        if (app.hidden()) rest = std::max(rest, 1.0);
        // The battery saver lowers the frame rate.
        const auto frameTime =
            std::chrono::microseconds(1'000'000 / std::max(1, Application::targetFrameRate));
        // The first frame follows at once: the window shows nothing yet.
        if (rest == 0 && frame > 1) std::this_thread::sleep_until(last + frameTime);
        std::vector<PlayerInput> live;
        if (!app.HandleEvents(live, rest) || Application::quitRequested) break;
        if (!live.empty()) lastInput = Clock::now();
        Engine::SetAttended(fixedStep || (!app.inBackground() && Clock::now() - lastInput < attention));
        for (const PlayerInput& in : input.ForFrame(Time::frameCount, std::move(live)))
            router.Apply(in, engine);
        auto start = Clock::now();
        double real = std::chrono::duration<double>(start - last).count();
        last = start;
        // After a rest the clocks catch up, but the frame itself is one step long: a tween that
        // input starts now begins at its start.
        float delta = fixedStep ? 1.0f / 60 : static_cast<float>(rest > 0 ? std::min(real, 1.0 / 60) : real);
        if (!fixedStep && rest > 0) Time::Skip(real - delta);
        engine.Update(delta);
        bool draw = Engine::TakeRedrawRequest() || fixedStep;
        if (fixedStep) app.Repaint();
        // A request may come to nothing (a routine that looked and went back to sleep).
        bool drawn = draw && !app.hidden() && app.Draw(BuildDrawList());
        if (!options.screenshot.empty() && frame >= options.screenshotFrame) {
            bool saved = app.SaveScreenshot(options.screenshot, error);
            if (!saved) std::fprintf(stderr, "quorlin: %s\n", error.c_str());
            code = saved ? 0 : 1;
            break;
        }
        if (drawn) app.Present();
        engine.EndFrame();
        moving = drawn || Engine::redrawPending() || engine.SecondsUntilNextFrame() == 0;
        if (input.Ended(Time::frameCount)) break;
    }
    if (input.recorder) input.recorder->End(Time::frameCount);
    return code;
}

// The game in the window: the scene, and the page, room or level the command line asks for.
std::optional<int> BuildGame(const Options& options, const Settings& settings) {
    const GameContext& game = BuildScene(settings);
    if (!options.showPage.empty()) ShowPageWhenIdle(game, options.showPage);
    if (!options.showRoom.empty()) ShowRoomWhenLoaded(game, options.showRoom);
    if (!options.level.empty()) {
        LevelFileRead read = ReadLevelFile(options.level, options.levelNumber);
        if (!read.profile) {
            std::fprintf(stderr, "quorlin: %s\n", read.error.c_str());
            return 2;
        }
        StartLevelFromProfile(*read.profile);
    }
    return std::nullopt;
}

// A start on a data folder another game holds plays nothing and changes nothing there: one line
// and exit code 1, or in the window the page that says so.
int SecondStart(Engine& engine, const Options& options, RunInput& input, const FolderLock::Taken& folder) {
    std::string who = folder.holder ? " (process " + std::to_string(folder.holder) + ")" : "";
    std::fprintf(stderr, "quorlin: %s%s; two games on one folder would overwrite each other's progress\n",
                 folder.error.c_str(), who.c_str());
    if (!folder.heldByAnother || options.headless || options.cloudLink || !options.cloudClaim.empty())
        return 1;
    return RunWindow(engine, options, input, [&folder]() -> std::optional<int> {
        BuildAlreadyRunningPage(folder.holder);
        return std::nullopt;
    });
}

// The run's input and what makes it repeatable: a record to play back, a recorder, the seed.
// A replay without --data-dir plays on a fresh profile in a folder of its own.
struct RunSetup {
    RunInput input;
    std::optional<RunStart> start;
    std::optional<std::filesystem::path> scratch;
    std::string error;
    ~RunSetup() {
        std::error_code ignored;
        if (scratch) std::filesystem::remove_all(*scratch, ignored);
    }
};

// A person plays the run and may be asked for their consent: in a window, without an answer on the
// command line, not for a screenshot; a replay as its recorded run.
bool Attended(const Options& options, const RunInput& input) {
    if (options.consent) return false;
    if (input.tape) return input.tape->start.attended;
    return !options.headless && options.screenshot.empty() && options.showPage.empty() &&
           options.showRoom.empty();
}

bool SetUpRun(const Options& options, const Settings& settings, RunSetup& run) {
    if (!options.replay.empty()) {
        run.input.tape = InputTape::Read(options.replay, run.error);
        if (!run.input.tape) return false;
        run.input.lastFrame = run.input.tape->LastFrame(options.frames);
        run.start = run.input.tape->start;
        if (options.dataDir.empty()) {
            std::string folder = (std::filesystem::temp_directory_path() / "quorlin-replay-XXXXXX").string();
            if (!mkdtemp(folder.data())) {
                run.error = "cannot make a folder for the replay's profile";
                return false;
            }
            run.scratch = folder;
        }
    } else {
        run.input.lastFrame = options.frames;
        if (options.seed) {
            run.start = SeededRun(*options.seed);
            if (options.start) run.start->startSeconds = *options.start;
        } else if (!options.record.empty())
            run.start = FreshRun();
    }
    if (!options.record.empty()) {
        if (!run.input.tape) {
            run.start->width = options.windowWidth;
            run.start->height = options.windowHeight;
            run.start->attended = Attended(options, run.input);
            run.start->ads = settings.ads;
        }
        run.input.recorder.emplace();
        if (!run.input.recorder->Open(options.record, *run.start, run.error)) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    ParseResult parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "quorlin: %s\n%s", parsed.error.c_str(), UsageText().c_str());
        return 2;
    }
    const Options& options = parsed.options;
    if (options.version) {
        std::printf("quorlin %s\n", Application::version.c_str());
        return 0;
    }
    if (options.help) {
        std::fputs(UsageText(ScenePageNames()).c_str(), stdout);
        return 0;
    }
    ShippedDataSearch shipped = FindShippedData();
    if (shipped.found.empty()) {
        std::fprintf(stderr, "quorlin: %s\n", shipped.Error().c_str());
        return 1;
    }
    Resources::SetRoot(shipped.found);

    SettingsResult settings = LoadSettings(options, ProcessEnvironment, ConfigFolder());
    if (!settings.warning.empty()) std::fprintf(stderr, "quorlin: warning: %s\n", settings.warning.c_str());
    if (!settings.error.empty()) {
        std::fprintf(stderr, "quorlin: %s\n", settings.error.c_str());
        return 2;
    }
    // Without a person, the sandbox store approves what the built-in player buys.
    if (options.headless && settings.settings.store.empty()) settings.settings.store = "ok";
    UsePriceMarksOfTheDesktop();

    // A page name that is not one opens nothing: say so with the names that are, before any start.
    if (!options.showPage.empty()) {
        const std::vector<std::string> pages = ShowablePageNames();
        if (std::find(pages.begin(), pages.end(), options.showPage) == pages.end()) {
            std::string list;
            for (const std::string& page : pages) list += " " + page;
            std::fprintf(stderr, "quorlin: no page '%s'; the pages:%s\n", options.showPage.c_str(), list.c_str());
            return 2;
        }
    }
    if (!options.showRoom.empty()) {
        if (std::string problem = RoomSpecProblem(options.showRoom); !problem.empty()) {
            std::fprintf(stderr, "quorlin: %s\n", problem.c_str());
            return 2;
        }
    }
    RunSetup run;
    if (!SetUpRun(options, settings.settings, run)) {
        std::fprintf(stderr, "quorlin: %s\n", run.error.c_str());
        return 2;
    }
    // A replay meets the ad network its record met.
    if (run.input.tape) settings.settings.ads = run.input.tape->start.ads;
    Engine engine;
    Application::systemLanguage = SystemLanguageCode();  // ko_KR.UTF-8 plays in Korean
    settings.settings.desktopNotifications = !options.headless;
    settings.settings.soundsInBackground = !options.headless;
    if (!options.dataDir.empty()) Application::UseDataDir(options.dataDir);
    if (run.scratch) Application::UseDataDir(*run.scratch);
    if (options.dumpPrefs) return DumpPrefs();
    // One game at a time on a data folder, held to the end of the run.
    if (std::string problem = Application::PrepareDataFolder(); !problem.empty()) {
        std::fprintf(stderr, "quorlin: %s\n", problem.c_str());
        return 1;
    }
    FolderLock::Taken folder = FolderLock::Take(Application::persistentDataLocation());
    if (!folder.lock) return SecondStart(engine, options, run.input, folder);
    CrashReporter::Install(CrashReportFile());
    // Without a person to ask (headless, screenshots), nothing is consented unless the command line
    // says so; a player in a window is asked once. A replay asks when its recording did, and its
    // taps answer.
    if (Attended(options, run.input))
        Consent::ExpectPlayer(true);
    else
        Consent::FixForRun(options.consent.value_or(false));
    // The scene alone (as in tests) keeps a store in memory.
    std::string saveNotice;
    if (auto failed = OpenGameStore(saveNotice)) return *failed;
    if (!saveNotice.empty()) AnnounceSaveRecovery(saveNotice);
    const CloudClient::Options cloud{.url = settings.settings.cloudUrl, .apiKey = settings.settings.apiKey};
    if (options.cloudLink) return RunCloudLink(cloud);
    if (!options.cloudClaim.empty()) return RunCloudClaim(cloud, options.cloudClaim);
    if (run.start) StartRun(*run.start);
    if (options.trace) TraceRun();
    if (options.headless) return RunHeadless(engine, options, settings.settings, run.input);
    DrawLevelArtAhead();
    return RunWindow(engine, options, run.input, [&] { return BuildGame(options, settings.settings); });
}
