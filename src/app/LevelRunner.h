#pragma once
#include <functional>
#include <optional>
#include <string>

#include "board/LevelProfile.h"
#include "platform/engine/Math.h"

class HeadlessRunner;
struct GameContext;
struct Options;
struct Settings;

// A level read from a file: one level record, or an episode text with "levels" (then the level
// numbered levelNumber, or the first one).
struct LevelFileRead {
    std::optional<LevelProfile> profile;
    std::string error;  // why the file could not be used; empty on success
};
LevelFileRead ReadLevelFile(const std::string& path, std::optional<int> levelNumber);

// Registers the level in Level::all and starts it on a scene made by BuildScene and
// BuildLevelScene, in the session's test mode (the game's start-up does not run). Returns the
// level number. The ad network comes up here, since the start-up that would bring it up does not run.
int StartLevelFromProfile(const LevelProfile& profile);

// A save of the game failed (TarselPrefs::saveProblem says why): a run without a window stops,
// as nothing it plays would be kept.
bool SaveFailed();

// The --level run mode on the headless backend: plays the level (with --autoplay, by the built-in
// player, printing one JSON line with the result; else runs the frames of play). Returns the exit
// code.
int RunLevel(const Options& options, const Settings& settings, HeadlessRunner& runner,
             const std::function<void()>& play);

// The --autoplay N run mode without a level file: the built-in player plays N levels from the
// player's current level, through the map, and prints one JSON line per level.
// With tapAsInput its taps and presses come as the window's input (see AutoPlayer); with --frames it
// stops after that many frames.
int RunAutoplay(const Options& options, HeadlessRunner& runner, const GameContext& game,
                std::function<void(Vector2)> tapAsInput = {});
