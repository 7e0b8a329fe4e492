/*
 * Reads a level from a file and runs the built-in player without a window, turning the result into
 * an exit code. RunLevel goes from ReadLevelFile through BuildScene to StartLevelFromProfile, then
 * plays one level; RunAutoplay gets a ready scene and alternates StartNextLevel and PlayLevel.
 * Both ask SaveFailed before they print an outcome, so a printed line stands for play that was
 * kept.
 */
#include "app/LevelRunner.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/AutoPlayer.h"
#include "app/CommandLine.h"
#include "app/Scene.h"
#include "board/BoxAssistant.h"
#include "board/FieldAssistant.h"
#include "board/Level.h"
#include "board/LevelRules.h"
#include "board/SessionAssistant.h"
#include "board/Slot.h"
#include "platform/engine/EventSystem.h"
#include "platform/headless/HeadlessRunner.h"
#include "profile/TarselPrefs.h"
#include "store/AdsAssistantS.h"

namespace {
// 72000 frames at 60 a second. RunAutoplay grants it twice per level: once to reach it, once to
// play it.
constexpr int levelFrameLimit = 60 * 60 * 20;  // twenty minutes of play for one level

// A level from a file is played only when it keeps the rules every level of the game keeps.
LevelFileRead Playable(const std::string& path, LevelProfile profile) {
    std::string breach = LevelRules::FirstBreachText(profile);
    if (!breach.empty()) return {std::nullopt, path + ": " + breach};
    return {std::move(profile), {}};
}
}  // namespace

LevelFileRead ReadLevelFile(const std::string& path, std::optional<int> levelNumber) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {std::nullopt, "cannot read " + path};
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, bad text comes back as a discarded value, which the next line turns
    // into a message.
    nlohmann::json document = nlohmann::json::parse(text.str(), nullptr, false);
    if (document.is_discarded()) return {std::nullopt, path + " is not JSON"};
    const nlohmann::json* record = &document;
    if (document.is_object() && document.contains("levels")) {
        const nlohmann::json& levels = document["levels"];
        if (!levels.is_array() || levels.empty())
            return {std::nullopt, path + ": \"levels\" is not a list of levels"};
        record = &levels.front();
        if (levelNumber) {
            // Each path through this block returns, so the null is never read. Records are
            // converted in order up to the first match: a broken one before the wanted level fails
            // the read, one after it goes unnoticed.
            record = nullptr;
            for (const auto& level : levels) {
                LevelRecordRead read = FieldAssistant::JsonToLevelProfile(level);
                if (!read.profile) return {std::nullopt, path + ": " + read.error};
                if (read.profile->level == *levelNumber) return Playable(path, std::move(*read.profile));
            }
            return {std::nullopt, path + " holds no level " + std::to_string(*levelNumber)};
        }
    }
    LevelRecordRead read = FieldAssistant::JsonToLevelProfile(*record);
    if (!read.profile) return {std::nullopt, path + ": " + read.error};
    if (levelNumber && read.profile->level != *levelNumber)
        return {std::nullopt, path + " is level " + std::to_string(read.profile->level) + ", not " +
                                  std::to_string(*levelNumber)};
    return Playable(path, std::move(*read.profile));
}

bool SaveFailed() {
    return !TarselPrefs::saveProblem().empty();
}

int StartLevelFromProfile(const LevelProfile& profile) {
    SessionAssistant::main->TestMode = true;  // the game's start-up stays out of the way
    if (AdsAssistantS::main) AdsAssistantS::main->Initialize();
    // Has to come before LoadLevel, which is given only the number.
    Level::all[profile.level] = std::make_shared<LevelProfile>(profile);
    Level::LoadLevel(profile.level, true);
    return profile.level;
}

int RunLevel(const Options& options, const Settings& settings, HeadlessRunner& runner,
             const std::function<void()>& play) {
    // Read before the scene is built, so an unusable file ends the run early with its own exit
    // code, 2.
    LevelFileRead read = ReadLevelFile(options.level, options.levelNumber);
    if (!read.profile) {
        std::fprintf(stderr, "quorlin: %s\n", read.error.c_str());
        return 2;
    }
    const GameContext& game = BuildScene(settings);
    StartLevelFromProfile(*read.profile);
    if (!options.autoplay) {
        play();
        return 0;
    }
    AutoPlayer player(runner, game, options.autoplayBoosters);
    // One level whatever count --autoplay gave, and a lost level still exits with 0.
    AutoPlayer::Outcome outcome = player.PlayLevel(options.frames.value_or(levelFrameLimit));
    if (SaveFailed()) return 1;
    std::printf("%s\n", outcome.Json().c_str());
    return 0;
}

int RunAutoplay(const Options& options, HeadlessRunner& runner, const GameContext& game,
                std::function<void(Vector2)> tapAsInput) {
    AutoPlayer player(runner, game, options.autoplayBoosters);
    player.tapAsInput = std::move(tapAsInput);
    player.paceSeconds = options.autoplayPace;
    // Compared with the engine's total frame count, so it bounds the whole run and not each level.
    player.lastFrame = options.frames;
    for (int played = 0; played < *options.autoplay && !player.Ended(); ++played) {
        bool started = player.StartNextLevel(levelFrameLimit);
        // StartNextLevel may return false for a failed save or spent frames too, so both are ruled
        // out before the "no level" message.
        if (SaveFailed()) return 1;
        if (player.Ended()) break;
        if (!started) {
            std::fprintf(stderr, "quorlin: no level to play after %d levels\n", played);
            return 1;
        }
        AutoPlayer::Outcome outcome = player.PlayLevel(levelFrameLimit);
        if (SaveFailed()) return 1;  // what was played is not kept
        if (player.Ended()) break;  // cut short: no outcome
        std::printf("%s\n", outcome.Json().c_str());
        // Sends each line out as its level ends, even into a pipe.
        std::fflush(stdout);
    }
    return 0;
}
