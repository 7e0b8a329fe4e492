#pragma once
#include <string>
#include <vector>

#include "board/LevelProfile.h"

// The rules every level keeps, whoever reads it: the game, for each level it is about to accept
// (a level file, the shipped episodes, the cache, a download), and the level tool's check.
namespace LevelRules {
inline constexpr const char* kFloors = "floors";
inline constexpr const char* kBoardSize = "board size";
inline constexpr const char* kOnePerPlace = "one tile per place";
inline constexpr const char* kInsideBoard = "inside board";
inline constexpr const char* kBelowFloors = "below floors";
inline constexpr const char* kTileCount = "tile count";
inline constexpr const char* kFixedColourCount = "fixed colour count";
inline constexpr const char* kColour = "colour";
inline constexpr const char* kCameraFit = "camera fit";
inline constexpr const char* kTimeLimit = "time limit";

inline constexpr int paletteSize = 20;
// Cells the board camera always shows across and up (it is fitted to a 9 by 9 board).
inline constexpr int cameraCells = 9;

struct Breach {
    const char* rule;
    std::string message;
};

// Every rule the level breaks, in a fixed order; empty for a level that can be played.
std::vector<Breach> Check(const LevelProfile& level);

// "level 7: [floors] floors is 8; a level has 1 to 7 floors" for the first breach; empty when none.
std::string FirstBreachText(const LevelProfile& level);
}  // namespace LevelRules
