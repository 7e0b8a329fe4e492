#include "app/LevelRunner.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/CommandLine.h"
#include "app/Scene.h"
#include "board/BoxAssistant.h"
#include "board/FieldAssistant.h"
#include "board/Level.h"
#include "board/SessionAssistant.h"
#include "board/Slot.h"
#include "platform/engine/EventSystem.h"
#include "platform/headless/HeadlessRunner.h"

namespace {

constexpr int autoplayFrameLimit = 60 * 60 * 20;  // twenty minutes of play

// The free tile the built-in player taps next, or none.
Slot* ChooseTile() {
    const SessionAssistant& session = *SessionAssistant::main;
    const BoxAssistant& box = *BoxAssistant::main;
    Slot* best = nullptr;
    int bestInTray = -1, bestFreed = -1;
    for (auto& [place, tile] : Slot::all) {
        if (tile->status != Slot::Status::Idle || !tile->activate) continue;
        int inTray = box.GetColorCount(tile->color_id);
        int freed = 0;
        for (Slot* below : session.CoveredBy(*tile))
            if (session.IsCovered(*below) && !session.IsCovered(*below, tile)) ++freed;
        if (inTray > bestInTray || (inTray == bestInTray && freed > bestFreed)) {
            best = tile;
            bestInTray = inTray;
            bestFreed = freed;
        }
    }
    return best;
}

}  // namespace

LevelFileRead ReadLevelFile(const std::string& path, std::optional<int> levelNumber) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {std::nullopt, "cannot read " + path};
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json document = nlohmann::json::parse(text.str(), nullptr, false);
    if (document.is_discarded()) return {std::nullopt, path + " is not JSON"};
    const nlohmann::json* record = &document;
    if (document.is_object() && document.contains("levels")) {
        const nlohmann::json& levels = document["levels"];
        if (!levels.is_array() || levels.empty())
            return {std::nullopt, path + ": \"levels\" is not a list of levels"};
        record = &levels.front();
        if (levelNumber) {
            record = nullptr;
            for (const auto& level : levels) {
                LevelRecordRead read = FieldAssistant::JsonToLevelProfile(level);
                if (!read.profile) return {std::nullopt, path + ": " + read.error};
                if (read.profile->level == *levelNumber) return {std::move(read.profile), {}};
            }
            return {std::nullopt, path + " holds no level " + std::to_string(*levelNumber)};
        }
    }
    LevelRecordRead read = FieldAssistant::JsonToLevelProfile(*record);
    if (!read.profile) return {std::nullopt, path + ": " + read.error};
    if (levelNumber && read.profile->level != *levelNumber)
        return {std::nullopt, path + " is level " + std::to_string(read.profile->level) + ", not " +
                                  std::to_string(*levelNumber)};
    return {std::move(read.profile), {}};
}

int StartLevelFromProfile(const LevelProfile& profile) {
    SessionAssistant::main->TestMode = true;  // the game's start-up stays out of the way
    Level::all[profile.level] = std::make_shared<LevelProfile>(profile);
    Level::LoadLevel(profile.level, true);
    return profile.level;
}

AutoplayResult Autoplay(HeadlessRunner& runner, int maxFrames) {
    AutoplayResult result;
    auto tilesLeft = [] { return static_cast<int>(Slot::all.size()); };
    // The level start builds the board over a few frames, then play begins.
    while (result.frames < maxFrames && !(SessionAssistant::main->isPlaying && !Slot::all.empty())) {
        runner.RunFrames(1);
        ++result.frames;
    }
    int framesWithoutMove = 0;
    while (result.frames < maxFrames) {
        if (Slot::all.empty()) {
            result.won = true;
            break;
        }
        if (!SessionAssistant::main->isPlaying) break;  // the lose page
        bool calm = Slot::busyList.empty();
        if (calm && SessionAssistant::main->iteraction && !BoxAssistant::main->IsMax()) {
            Slot* tile = ChooseTile();
            // Nothing to tap and nothing moving: the tray gets a frame to settle its last run,
            // after that the tiles left cannot clear.
            if (!tile && ++framesWithoutMove > 2) break;
            if (!tile) {
                runner.RunFrames(1);
                ++result.frames;
                continue;
            }
            framesWithoutMove = 0;
            int before = BoxAssistant::main->GetSlotCount();
            EventSystem::Tap(Camera::main->WorldToScreenPoint(tile->transform().position()));
            if (BoxAssistant::main->GetSlotCount() == before) tile->OnClick();
            if (BoxAssistant::main->GetSlotCount() > before) ++result.taps;
        }
        runner.RunFrames(1);
        ++result.frames;
    }
    result.tilesLeft = tilesLeft();
    return result;
}

int RunLevel(const Options& options, HeadlessRunner& runner) {
    LevelFileRead read = ReadLevelFile(options.level, options.levelNumber);
    if (!read.profile) {
        std::fprintf(stderr, "quorlin: %s\n", read.error.c_str());
        return 2;
    }
    BuildScene();
    int level = StartLevelFromProfile(*read.profile);
    if (!options.autoplay) {
        runner.RunFrames(options.frames.value_or(60));
        return 0;
    }
    AutoplayResult result = Autoplay(runner, options.frames.value_or(autoplayFrameLimit));
    std::printf("{\"level\":%d,\"result\":\"%s\",\"taps\":%d,\"frames\":%d,\"tiles_left\":%d}\n", level,
                result.won ? "win" : "lose", result.taps, result.frames, result.tilesLeft);
    return 0;
}
