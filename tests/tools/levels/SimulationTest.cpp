/*
 * Pins down the rules of the level tool's simulated play: how colours are dealt, which tiles cover
 * others, how the tray fills and clears, and which tile the player picks. LevelOf makes a small
 * level from tile places, BoardLayout numbers those tiles in the given order, and Simulation plays
 * on the layout with one colour per tile number. One layout can serve several plays, since taps
 * change the Simulation and not the layout.
 */
#include "tools/levels/Simulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>

#include "EngineFixture.h"
#include "tools/levels/Player.h"
#include "utils/Utils.h"

namespace {

// Tiles get colour 0, which leaves their colour to the deal, and a colorCount of 0 leaves the
// number of colours to the balance table.
LevelRecord LevelOf(std::vector<TilePlace> places, int floors, int colorCount = 0) {
    LevelRecord level;
    level.number = 1;
    level.floors = floors;
    level.colorCount = colorCount;
    for (auto& place : places) level.slots.push_back({place, 0});
    return level;
}

std::map<int, int> CountColours(const std::vector<int>& colours) {
    std::map<int, int> counts;
    for (int colour : colours) ++counts[colour];
    return counts;
}

std::vector<int> TrayColours(const Simulation& play) {
    std::vector<int> colours;
    for (int tile : play.Tray()) colours.push_back(play.Colour(tile));
    return colours;
}

TEST(DealTest, ColourCountComesFromTheBalanceTable) {
    std::vector<TilePlace> twelve;
    for (int x = 0; x < 12; ++x) twelve.push_back({0, x % 6, x / 6});
    LevelRecord level = LevelOf(twelve, 1);
    // The twelve tiles are divided by the balance: 4 gives 3 and 1 gives 12. Balance 6 would give
    // 2, but the count stays at 3, and balance 0 gives 3 as well.
    struct Case {
        int balance;
        int colours;
    } cases[] = {{4, 3}, {6, 3}, {1, 12}, {0, 3}};
    for (auto c : cases) {
        const int table[] = {c.balance};
        EXPECT_EQ(DealtColourCount(level, table), c.colours) << "balance " << c.balance;
    }
    const int four[] = {4};
    // The 12 tiles make four threes dealt from colour 5 on: 5, 6, 7 and then 5 again, so colour 5
    // has six tiles.
    auto counts = CountColours(DealColours(level, {5, 0}, four));
    EXPECT_EQ(counts, (std::map<int, int>{{5, 6}, {6, 3}, {7, 3}}));  // d, d, d, d+1 … then d again
    level.colorCount = 2;
    EXPECT_EQ(DealtColourCount(level), 2);
}

TEST(DealTest, EachFloorShufflesOnlyItsOwnShareAndFixedColoursAreTakenOut) {
    // Floor 0: six free tiles; floor 1: two free and one fixed tile of colour 3 (record 3 = d+2).
    LevelRecord level = LevelOf(
        {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 0, 1}, {0, 1, 1}, {0, 2, 1}, {1, 0, 0}, {1, 1, 0}}, 2, 3);
    // The deal starts at 19, so its three colours are 19, 0 and 1. The fixed tile uses up one of
    // the three 1s, which leaves two for the free tiles of floor 1 whatever the second.
    level.slots.push_back({{1, 0, 1}, 3});
    for (int second : {0, 17, 59}) {
        auto colours = DealColours(level, {19, second});
        std::vector<int> lower(colours.begin(), colours.begin() + 6);
        EXPECT_EQ(CountColours(lower), (std::map<int, int>{{19, 3}, {0, 3}})) << "second " << second;
        EXPECT_EQ(colours[6], 1);
        EXPECT_EQ(colours[7], 1);
        EXPECT_EQ(colours[8], 1);  // 19 + 2, wrapped into the palette
    }
}

TEST(DealTest, ColoursOfSevenTilesCannotAllClear) {
    std::vector<TilePlace> seven;
    for (int x = 0; x < 7; ++x) seven.push_back({0, x, 0});
    auto counts = CountColours(DealColours(LevelOf(seven, 1, 3), {0, 0}));
    // The seventh tile begins a third colour that gets no further tiles, so it can never make a
    // three.
    EXPECT_EQ(counts, (std::map<int, int>{{0, 3}, {1, 3}, {2, 1}}));
}

class EngineShuffleTest : public EngineTest {};

TEST_F(EngineShuffleTest, PermutesAsTheGamesShuffleInTheSameSecond) {
    for (int second : {0, 1, 42, 59}) {
        for (auto [start, end] : {std::pair{0, 12}, std::pair{3, 9}, std::pair{4, 4}}) {
            // Distinct numbers let a difference show at any position that the two shuffles fill
            // differently.
            std::vector<int> game(12), tool(12);
            std::iota(game.begin(), game.end(), 0);
            std::iota(tool.begin(), tool.end(), 0);
            Pellic::Utils::Utils::fixedClockSecond = second;
            Pellic::Utils::Utils::Shuffle(game, start, end);
            EngineShuffle(tool, start, end, second);
            EXPECT_EQ(tool, game) << "second " << second << " range " << start << "-" << end;
        }
    }
}

TEST(CoverTest, DiagonalAndStraightColumnsCover) {
    struct Case {
        TilePlace above;
        bool covers;
    } cases[] = {
        {{1, 1, 2}, true}, {{1, 2, 2}, true},  {{1, 1, 1}, true},  {{1, 2, 1}, true},  {{2, 2, 2}, true},
        {{3, 1, 1}, true}, {{1, 3, 2}, false}, {{2, 3, 2}, false}, {{1, 2, 3}, false},
    };
    for (auto c : cases) {
        // Tile 0 is the lower one, on even floor 0 at x 2, y 2. Tiles on odd floors cover it from
        // x 1 or 2 and y 1 or 2, and the one on floor 2 covers it from the same place. Floor 3
        // counts even with nothing on the floors between.
        LevelRecord level = LevelOf({{0, 2, 2}, c.above}, 4);
        BoardLayout layout(level);
        Simulation play(layout, {0, 1});
        EXPECT_EQ(!play.IsFree(0), c.covers) << PlaceText(c.above);
        EXPECT_TRUE(play.IsFree(1));
    }
    // From an odd floor the four above sit up and to the right.
    for (TilePlace above : {TilePlace{2, 2, 3}, TilePlace{2, 3, 3}, TilePlace{2, 3, 2}, TilePlace{2, 2, 2}}) {
        BoardLayout layout(LevelOf({{1, 2, 2}, above}, 3));
        EXPECT_FALSE(Simulation(layout, {0, 1}).IsFree(0)) << PlaceText(above);
    }
    // The rule looks no higher than the level's floors.
    BoardLayout flat(LevelOf({{0, 2, 2}, {1, 2, 2}}, 1));
    EXPECT_TRUE(Simulation(flat, {0, 1}).IsFree(0));
}

TEST(CoverTest, RemovingTheLastCoveringTileFreesTheTileBeneath) {
    BoardLayout layout(LevelOf({{0, 2, 2}, {1, 1, 1}, {1, 2, 2}}, 2));
    Simulation play(layout, {0, 1, 2});
    EXPECT_FALSE(play.Tap(0).accepted);  // covered: refused, nothing changes
    // Tile 2 covers tile 0 as well, so taking tile 1 alone would free nothing.
    EXPECT_EQ(play.WouldFree(1), 0);
    EXPECT_TRUE(play.Tap(1).accepted);
    EXPECT_FALSE(play.IsFree(0));
    EXPECT_EQ(play.WouldFree(2), 1);
    EXPECT_TRUE(play.Tap(2).accepted);
    EXPECT_TRUE(play.IsFree(0));
    EXPECT_FALSE(play.Tap(2).accepted);  // already in the tray
    EXPECT_FALSE(play.OnBoard(2));
    EXPECT_EQ(play.BoardCount(), 1);
    // The layout still finds tile 2 after it has left the board; OnBoard is what tells whether it
    // is there.
    EXPECT_EQ(layout.TileAt({1, 2, 2}), 2);
    EXPECT_EQ(layout.TileAt({2, 2, 2}), std::nullopt);
}

TEST(TrayTest, TilesGatherByColourClearInThreesAndSevenLose) {
    // One floor of 12 free tiles whose colours the test chooses: A=0 B=1 C=2 ...
    std::vector<TilePlace> places;
    for (int x = 0; x < 12; ++x) places.push_back({0, x, 0});
    BoardLayout layout(LevelOf(places, 1));

    Simulation gather(layout, {0, 1, 1, 2, 1, 3, 0, 0, 4, 5, 6, 7});
    gather.Tap(0);
    gather.Tap(1);
    gather.Tap(2);
    gather.Tap(3);  // A B B C
    // The third B goes in at index 3, making A B B B C; the index reported is the one before the
    // three are removed.
    TapResult third = gather.Tap(4);
    EXPECT_EQ(third.trayIndex, 3);
    EXPECT_TRUE(third.cleared);
    EXPECT_EQ(TrayColours(gather), (std::vector<int>{0, 2}));
    EXPECT_EQ(gather.Tap(5).trayIndex, 2);  // new colour D at the end
    EXPECT_EQ(gather.Tap(6).trayIndex, 1);  // A after A
    EXPECT_EQ(TrayColours(gather), (std::vector<int>{0, 0, 2, 3}));
    EXPECT_TRUE(gather.Tap(7).cleared);
    EXPECT_EQ(TrayColours(gather), (std::vector<int>{2, 3}));

    Simulation full(layout, {0, 0, 1, 2, 3, 4, 0, 5, 6, 7, 8, 9});
    for (int tile : {0, 1, 2, 3, 4, 5}) full.Tap(tile);  // A A B C D E: six, no clear
    // The third A is the seventh tile, but the three clear before the tray counts as full, leaving
    // B C D E.
    TapResult clear = full.Tap(6);
    EXPECT_TRUE(clear.cleared);
    EXPECT_EQ(clear.state, PlayState::Playing);
    for (int tile : {7, 8}) full.Tap(tile);  // B C D E F G: six different
    EXPECT_EQ(full.State(), PlayState::Playing);
    EXPECT_EQ(full.Tap(9).state, PlayState::Lost);  // a seventh colour fills the tray
    EXPECT_FALSE(full.Tap(10).accepted);
}

TEST(TrayTest, AnEmptyBoardAndTrayWins) {
    BoardLayout layout(LevelOf({{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}}, 3));
    Simulation play(layout, {0, 0, 0, 1, 1, 1});
    int taps = 0;
    // Tile 5 covers 3 and 4, which cover the row below, and each of the six tiles is tapped once.
    // The limit of 10 ends the loop if play gets stuck.
    for (Rng rng(3); play.State() == PlayState::Playing && taps < 10; ++taps)
        play.Tap(ChooseSensibleTap(play, rng));
    EXPECT_EQ(play.State(), PlayState::Won);
    EXPECT_EQ(taps, 6);
    EXPECT_TRUE(play.Tray().empty());
}

TEST(PlayerTest, PrefersTheColourInTheTrayThenTheTileThatFreesMost) {
    // Floor 0: two tiles; floor 1: a tile over both and a lone tile. Colours: tray gets colour 2 first.
    BoardLayout layout(LevelOf({{0, 0, 0}, {0, 1, 0}, {0, 5, 5}, {1, 0, 0}, {1, 6, 2}, {0, 7, 7}}, 2));
    Simulation play(layout, {0, 0, 2, 1, 3, 2});
    Rng rng(1);
    // Free: tiles 2, 3, 4, 5 (4 covers nothing on the board but tile 3 covers two): 3 frees most.
    EXPECT_EQ(ChooseSensibleTap(play, rng), 3);
    play.Tap(2);  // colour 2 now in the tray
    // Tile 3 would still free two tiles, but a colour already in the tray comes first.
    EXPECT_EQ(ChooseSensibleTap(play, rng), 5);
}

TEST(PlayerTest, WinRatesRepeatForTheSameLevelAndPlays) {
    std::vector<TilePlace> places;
    for (int f = 0; f < 3; ++f)
        for (int y = 0; y < 5 - f; ++y)
            for (int x = 0; x < 5 - f; ++x) places.push_back({f, x, y});
    // The floors hold 25, 16 and 9 tiles, 50 together; dropping two leaves 48, which the deal can
    // split into threes with no remainder.
    places.resize(places.size() - places.size() % 3);
    LevelRecord level = LevelOf(places, 3, 12);
    WinRate first = MeasureWinRate(level, 90), second = MeasureWinRate(level, 90);
    // No seed is passed in, so equal wins show that the plays repeat instead of being drawn afresh
    // on each call.
    EXPECT_EQ(first.wins, second.wins);
    EXPECT_EQ(first.plays, 90);
    EXPECT_GT(first.wins, 0);
}

}  // namespace
