#include "board/LevelRules.h"

#include <map>
#include <set>
#include <tuple>

namespace LevelRules {

std::vector<Breach> Check(const LevelProfile& level) {
    std::vector<Breach> breaches;
    auto fail = [&](const char* rule, std::string message) {
        breaches.push_back({rule, std::move(message)});
    };
    const std::string size = std::to_string(level.width) + " by " + std::to_string(level.height);

    if (level.floors < 1 || level.floors > LevelProfile::maxFloor)
        fail(kFloors, "floors is " + std::to_string(level.floors) + "; a level has 1 to 7 floors");
    if (level.width < 1 || level.height < 1) fail(kBoardSize, "the board is " + size);
    if (level.limittime < 1)
        fail(kTimeLimit,
             "limittime is " + std::to_string(level.limittime) + "; the time bar needs at least 1 s");

    // Wide arithmetic throughout: sizes and places come from outside and may sit at the int limits.
    const long long width = level.width, height = level.height;
    std::set<std::tuple<int, int, int>> taken;
    std::vector<const SlotSettings*> placed;  // the first tile at each place, as the board is built
    for (const SlotSettings& tile : *level.slots) {
        const int3& p = tile.position;
        if (taken.insert({p.floor, p.x, p.y}).second)
            placed.push_back(&tile);
        else
            fail(kOnePerPlace, "two tiles at " + p.ToString() + "; the game shows only the first");
        if (p.x < 0 || p.x >= width || p.y < 0 || p.y >= height)
            fail(kInsideBoard, "tile " + p.ToString() + " lies outside the " + size + " board");
        if (p.floor < 0 || p.floor >= level.floors)
            fail(kBelowFloors,
                 "tile " + p.ToString() + " is not below floors " + std::to_string(level.floors));
        // In half cells: the camera shows 9 cells around the board's centre, odd floors sit half a cell on.
        const long long shift = p.floor % 2 != 0 ? 1 : 0;
        const long long left = 2LL * p.x + shift, bottom = 2LL * p.y + shift;
        if (left < width - cameraCells || left + 2 > width + cameraCells)
            fail(kCameraFit, "tile " + p.ToString() + " lies beyond the 9 cells the camera shows across");
        if (bottom < height - cameraCells || bottom + 2 > height + cameraCells)
            fail(kCameraFit,
                 "tile " + p.ToString() + " lies beyond the 9 cells the camera shows up and down");
    }
    if (placed.empty() || placed.size() % 3 != 0)
        fail(kTileCount,
             std::to_string(placed.size()) + " tiles; the count must be a positive multiple of three");

    std::map<int, int> fixedCounts;
    for (const SlotSettings* tile : placed) {
        if (tile->color_id == 0) continue;
        if (tile->color_id < 0 || tile->color_id > paletteSize)
            fail(kColour, "tile " + tile->position.ToString() + " has color_id " +
                              std::to_string(tile->color_id) + "; fixed colours are 1 to 20 (0 deals one)");
        ++fixedCounts[tile->color_id];
    }
    // Fixed colours in threes keep the deal in threes too: the deal hands out whole groups of three.
    for (auto [colour, count] : fixedCounts)
        if (count % 3 != 0)
            fail(kFixedColourCount, "color_id " + std::to_string(colour) + " is fixed on " +
                                        std::to_string(count) + " tiles; fixed colours come in threes");
    return breaches;
}

std::string FirstBreachText(const LevelProfile& level) {
    auto breaches = Check(level);
    if (breaches.empty()) return {};
    return "level " + std::to_string(level.level) + ": [" + breaches.front().rule + "] " +
           breaches.front().message;
}

}  // namespace LevelRules
