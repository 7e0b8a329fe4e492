#pragma once
#include <array>
#include <optional>
#include <span>
#include <vector>

#include "LevelRecord.h"
#include "board/LevelBalance.h"
#include "board/LevelRules.h"

// A fast, animation-free model of play: the colour dealing, the cover rule, the tray of seven and
// three-of-a-kind clearing, tap by tap. Tiles are numbered in the order the board is built (the
// first tile at each place, in record order), so tile i here is the i-th tile the game creates.

// The game's default balance table.
inline constexpr const std::array<int, 30>& kLevelBalance = defaultLevelBalance;
inline constexpr int kPaletteSize = LevelRules::paletteSize;
inline constexpr int kTraySize = 7;
inline constexpr int kMaxFloors = LevelProfile::maxFloor;

// The number of colours the deal cycles through: color_count, or the tile count divided by the
// level's balance, kept within 3 to 20.
int DealtColourCount(const LevelRecord& level, std::span<const int> balance = kLevelBalance);

// What the game's deal depends on: the palette offset drawn from the engine's generator and the wall
// clock's second, from which every floor's shuffle reseeds the engine's generator.
struct DealSeed {
    int paletteOffset = 0;  // 0 to 19
    int clockSecond = 0;    // 0 to 59
};

// Colours 0 to 19 for every board tile (see the numbering above), dealt as the game deals them:
// groups of three cycling through the colours, fixed colours taken out, each floor's share shuffled.
std::vector<int> DealColours(const LevelRecord& level, DealSeed seed,
                             std::span<const int> balance = kLevelBalance);

// The engine's shuffle: reseed its xorshift128 generator with `second`, then a Fisher-Yates pass
// from the end over entries [start, end).
void EngineShuffle(std::vector<int>& list, int start, int end, int second);

// Which tiles cover which: the board's fixed structure, built once per level.
class BoardLayout {
public:
    // For levels whose places keep the rules (floors up to 7, places on the board).
    explicit BoardLayout(const LevelRecord& level);

    int TileCount() const { return static_cast<int>(places.size()); }
    const TilePlace& Place(int tile) const { return places[static_cast<size_t>(tile)]; }
    std::optional<int> TileAt(const TilePlace& place) const;
    // The tiles that `tile` covers (all of them, not only the nearest of each column).
    const std::vector<int>& Covered(int tile) const { return covered[static_cast<size_t>(tile)]; }
    // How many tiles cover `tile` on a full board.
    int CovererCount(int tile) const { return coverers[static_cast<size_t>(tile)]; }

private:
    std::vector<TilePlace> places;
    std::vector<std::vector<int>> covered;
    std::vector<int> coverers;
};

enum class PlayState { Playing, Won, Lost, Stuck };

struct TapResult {
    bool accepted = false;
    int trayIndex = -1;    // where the tile went in the tray
    bool cleared = false;  // three of its colour cleared on landing
    PlayState state = PlayState::Playing;
};

// One play of a level. A tap lands at once: the tile goes into the tray right after the last tile
// of its colour, three of a colour clear, and a full tray without a clear loses.
class Simulation {
public:
    // `colours` has one colour per tile of `layout`; the layout must outlive the simulation.
    Simulation(const BoardLayout& layout, std::vector<int> colours);

    const BoardLayout& Layout() const { return *layout; }
    int Colour(int tile) const { return colours[static_cast<size_t>(tile)]; }
    bool OnBoard(int tile) const { return onBoard[static_cast<size_t>(tile)]; }
    // On the board and covered by nothing: the tile can be tapped.
    bool IsFree(int tile) const {
        return onBoard[static_cast<size_t>(tile)] && covering[static_cast<size_t>(tile)] == 0;
    }
    // How many tiles would become free if `tile` left the board.
    int WouldFree(int tile) const;
    int BoardCount() const { return boardCount; }
    // Tile numbers in tray order, left to right.
    const std::vector<int>& Tray() const { return tray; }
    int TrayCount(int colour) const { return trayColours[static_cast<size_t>(colour)]; }
    PlayState State() const { return state; }

    // A refused tap (covered, gone, play over) changes nothing.
    TapResult Tap(int tile);

private:
    const BoardLayout* layout;
    std::vector<int> colours;
    std::vector<bool> onBoard;
    std::vector<int> covering;  // tiles on the board that cover each tile
    std::vector<int> tray;
    std::array<int, kPaletteSize> trayColours{};
    int boardCount = 0;
    PlayState state = PlayState::Playing;
};
