#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "app/CommandLine.h"
#include "app/LevelRunner.h"
#include "app/Preferences.h"
#include "app/SaveNotices.h"
#include "app/Scene.h"
#include "app/Settings.h"
#include "app/Startup.h"
#include "cloud/CloudCommands.h"
#include "platform/engine/Audio.h"
#include "platform/engine/DrawList.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/SdlAudioOutput.h"
#include "platform/services/CrashReporter.h"
#include "services/Consent.h"
#include "services/TrackingAssistant.h"
#include "utils/Utils.h"

namespace {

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

int RunHeadless(Engine& engine, const Options& options, const Settings& settings) {
    HeadlessRunner runner(engine);
    runner.recordFrameTimes = options.stats;
    int code = 0;
    if (!options.level.empty()) {
        code = RunLevel(options, runner);
    } else {
        BuildScene(settings);
        if (options.autoplay)
            code = RunAutoplay(options, runner);
        else
            runner.RunFrames(options.frames.value_or(60));
        FinishSending(runner);
    }
    if (options.stats && code == 0) PrintStats(runner);
    return code;
}

int RunWindow(Engine& engine, const Options& options, const Settings& settings) {
    SdlApp app;
    std::string error;
    if (!app.Open(options.windowWidth, options.windowHeight, error)) {
        std::fprintf(stderr, "quorlin: %s\n", error.c_str());
        return 1;
    }
    SdlAudioOutput::Install();  // stays silent when the machine has no sound device
    BuildScene(settings);
    if (!options.showPage.empty()) ShowPageWhenIdle(options.showPage);
    if (!options.level.empty()) {
        LevelFileRead read = ReadLevelFile(options.level, options.levelNumber);
        if (!read.profile) {
            std::fprintf(stderr, "quorlin: %s\n", read.error.c_str());
            return 2;
        }
        StartLevelFromProfile(*read.profile);
    }
    using Clock = std::chrono::steady_clock;
    // A screenshot run steps at the fixed rate and draws every frame, so it shows the same moment
    // every time.
    const bool fixedStep = !options.screenshot.empty();
    auto last = Clock::now();
    bool moving = true;  // something changed in the last frame: the next one follows at once
    for (int frame = 1;; ++frame) {
        // While something moves, the next frame comes at the frame rate; at rest the loop sleeps
        // until input or the engine's next timer. Hidden, it looks in at most once a second.
        double rest = moving || fixedStep ? 0 : engine.SecondsUntilNextFrame();
        if (app.hidden()) rest = std::max(rest, 1.0);
        // The battery saver lowers the frame rate.
        const auto frameTime =
            std::chrono::microseconds(1'000'000 / std::max(1, Application::targetFrameRate));
        if (rest == 0) std::this_thread::sleep_until(last + frameTime);
        if (!app.HandleEvents(engine, rest) || Application::quitRequested) break;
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
            return saved ? 0 : 1;
        }
        if (drawn) app.Present();
        engine.EndFrame();
        moving = draw || Engine::redrawPending() || engine.SecondsUntilNextFrame() == 0;
        if (options.frames && frame >= *options.frames) break;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    ParseResult parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "quorlin: %s\n%s", parsed.error.c_str(), UsageText().c_str());
        return 2;
    }
    const Options& options = parsed.options;
    if (options.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }

    SettingsResult settings = LoadSettings(options, ProcessEnvironment, ConfigFolder());
    if (!settings.error.empty()) {
        std::fprintf(stderr, "quorlin: %s\n", settings.error.c_str());
        return 2;
    }

    Engine engine;
    settings.settings.desktopNotifications = !options.headless;
    Resources::SetRoot(QUORLIN_SOURCE_ASSETS);
    if (!options.dataDir.empty()) Application::UseDataDir(options.dataDir);
    if (options.dumpPrefs) return DumpPrefs();
    CrashReporter::Install(CrashReportFile());
    // Without a person to ask (headless, screenshots), nothing is consented unless the command line
    // says so; a player in a window is asked once.
    bool unattended = options.headless || !options.screenshot.empty() || !options.showPage.empty();
    if (options.consent || unattended)
        Consent::FixForRun(options.consent.value_or(false));
    else
        Consent::ExpectPlayer(true);
    // The scene alone (as in tests) keeps a store in memory.
    std::string saveNotice;
    if (auto failed = OpenGameStore(saveNotice)) return *failed;
    if (!saveNotice.empty()) AnnounceSaveRecovery(saveNotice);
    const CloudClient::Options cloud{.url = settings.settings.cloudUrl, .apiKey = settings.settings.apiKey};
    if (options.cloudLink) return RunCloudLink(cloud);
    if (!options.cloudClaim.empty()) return RunCloudClaim(cloud, options.cloudClaim);
    if (options.seed) {
        Random::InitState(*options.seed);
        Pellic::Utils::Utils::fixedClockSecond = *options.seed % 60;
    }
    return options.headless ? RunHeadless(engine, options, settings.settings)
                            : RunWindow(engine, options, settings.settings);
}
