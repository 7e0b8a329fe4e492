#pragma once
#include <array>

// Tiles per colour by level, indexed by (level - 1) mod 30: the default balance of the boards.
// The level tool deals with the same table, so its simulation plays the game's boards.
inline constexpr std::array<int, 30> defaultLevelBalance = {9, 6, 6, 5, 4, 7, 9, 8, 12, 8, 10, 9, 10, 8, 8,
                                                            7, 7, 8, 9, 5, 6, 7, 5, 6,  5, 9,  7, 7,  7, 6};
