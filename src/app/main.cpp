#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Scene.h"
#include "app/Settings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/headless/HeadlessRunner.h"
#include "utils/Utils.h"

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
    Resources::SetRoot(QUORLIN_SOURCE_ASSETS);
    if (!options.dataDir.empty()) Application::UseDataDir(options.dataDir);
    if (options.seed) {
        Random::InitState(*options.seed);
        Pellic::Utils::Utils::fixedClockSecond = *options.seed % 60;
    }
    BuildScene(settings.settings);

    HeadlessRunner runner(engine);
    runner.RunFrames(options.frames.value_or(60));
    return 0;
}
