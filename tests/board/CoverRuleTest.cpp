/*
 * Plays small hand-made boards and checks which tiles lie under others and so cannot be tapped. A
 * place is written floor, x, y. A tile's state shows in CheckVisibleUp, in activate, in its button
 * and in its colour, and these have to agree. Freeing happens at the tap itself, so several tests
 * look at the lower tiles before the tapped one has landed.
 */
#include "BoardFixture.h"

namespace {

class CoverRule : public BoardTest {};

TEST_F(CoverRule, FloorZeroAndFloorOneCases) {
    struct Case {
        int3 tile;
        int3 above;
        bool covered;
    };
    // Odd floors are shifted half a step, so the covering places depend on the floor. Floor 0 at
    // (2, 2) lies under floor 1 at x 1 to 2, y 1 to 2; floor 1 at (2, 2) lies under floor 2 at x 2
    // to 3, y 2 to 3. Two floors up, the same place covers and its neighbour does not.
    const Case cases[] = {
        {{0, 2, 2}, {1, 1, 2}, true},  {{0, 2, 2}, {1, 2, 2}, true}, {{0, 2, 2}, {1, 1, 1}, true},
        {{0, 2, 2}, {1, 2, 1}, true},  {{0, 2, 2}, {2, 2, 2}, true}, {{0, 2, 2}, {1, 3, 2}, false},
        {{0, 2, 2}, {2, 3, 2}, false}, {{1, 2, 2}, {2, 2, 3}, true}, {{1, 2, 2}, {2, 3, 3}, true},
        {{1, 2, 2}, {2, 3, 2}, true},  {{1, 2, 2}, {2, 2, 2}, true}, {{1, 2, 2}, {2, 1, 2}, false},
        {{1, 2, 2}, {2, 2, 1}, false}, {{0, 2, 2}, {3, 1, 2}, true}, {{0, 2, 2}, {4, 2, 2}, true},
    };
    for (const Case& c : cases) {
        // Seven floors keep even the floor 4 case within the height that is searched for covers.
        LevelProfile level = MakeLevel({c.tile, c.above}, 7);
        ASSERT_NO_FATAL_FAILURE(Play(level));
        Slot* tile = Slot::GetSlot(c.tile);
        EXPECT_EQ(!SessionAssistant::main->CheckVisibleUp(tile), c.covered) << c.tile << " under " << c.above;
        EXPECT_EQ(tile->activate, !c.covered);
        EXPECT_EQ(tile->button->interactable, !c.covered);
        EXPECT_TRUE(SessionAssistant::main->CheckVisibleUp(Slot::GetSlot(c.above)));
    }
}

// The level claims one floor but has a tile on floor 1. The search stops at the claimed height, so
// the lower tile counts as free; a level's floors must therefore reach its highest tile.
TEST_F(CoverRule, LooksNoHigherThanTheLevelsFloors) {
    ASSERT_NO_FATAL_FAILURE(Play(MakeLevel({{0, 2, 2}, {1, 2, 2}}, 1)));
    EXPECT_TRUE(Tile(0, 2, 2)->activate);
}

TEST_F(CoverRule, SevenFloorColumnFreesOneFloorAtATime) {
    // Tiles straight above one another cover two floors down; the half-offset floors between are
    // empty, so each tile is covered by the one two floors up until that one leaves.
    std::vector<int3> column;
    for (int f = 0; f < 7; f += 2) column.emplace_back(f, 3, 3);
    // The odd floors stand two steps away from (3, 3), so neither column covers the other.
    for (int f = 1; f < 7; f += 2) column.emplace_back(f, 5, 5);
    ASSERT_NO_FATAL_FAILURE(Play(MakeLevel(column, 7)));
    for (int f = 0; f < 6; f += 2) EXPECT_FALSE(Tile(f, 3, 3)->activate) << f;
    EXPECT_TRUE(Tile(6, 3, 3)->activate);
    for (int f = 1; f < 5; f += 2) EXPECT_FALSE(Tile(f, 5, 5)->activate) << f;
    EXPECT_TRUE(Tile(5, 5, 5)->activate);

    for (int f = 6; f > 0; f -= 2) {
        Tap(Tile(f, 3, 3));
        EXPECT_EQ(Tile(f, 3, 3)->status, Slot::Status::Moving);
        EXPECT_TRUE(Tile(f - 2, 3, 3)->activate) << "freed at once, while the tile is still flying";
        // At f = 6 floor 2 is still under floor 4. At f = 2 there is no floor -2 to look up.
        if (f - 4 >= 0) {
            EXPECT_FALSE(Tile(f - 4, 3, 3)->activate);
        }
        ASSERT_TRUE(Settle());
    }
}

TEST_F(CoverRule, LeavingFreesOnlyWhatNothingElseCovers) {
    // (0,2,2) lies under (1,1,2) and (1,2,2); (0,5,5) only under (1,5,5).
    ASSERT_NO_FATAL_FAILURE(Play(MakeLevel({{0, 2, 2}, {0, 5, 5}, {1, 1, 2}, {1, 2, 2}, {1, 5, 5}}, 2)));
    EXPECT_FALSE(Tile(0, 2, 2)->activate);
    EXPECT_FALSE(Tile(0, 5, 5)->activate);
    Tap(Tile(1, 5, 5));
    EXPECT_TRUE(Tile(0, 5, 5)->activate);
    EXPECT_EQ(Tile(0, 5, 5)->image->color, ProjectParameters::main->block_active_color);
    // One of two covers leaves; (1, 2, 2) still holds the tile down, so it stays dimmed.
    Tap(Tile(1, 1, 2));
    EXPECT_FALSE(Tile(0, 2, 2)->activate);
    EXPECT_EQ(Tile(0, 2, 2)->image->color, ProjectParameters::main->block_deactive_color);
    Tap(Tile(1, 2, 2));
    EXPECT_TRUE(Tile(0, 2, 2)->activate);
}

TEST_F(CoverRule, TapsOnCoveredTilesAreIgnored) {
    ASSERT_NO_FATAL_FAILURE(Play(MakeLevel({{0, 0, 0}, {1, 0, 0}}, 2)));
    Slot* below = Tile(0, 0, 0);
    // Calling OnClick directly passes by the pointer's hit test, so the tile itself has to refuse.
    below->OnClick();
    EXPECT_EQ(below->status, Slot::Status::Idle);
    EXPECT_TRUE(BoxAssistant::main->IsEmpty());
    // The lower-left corner of the lower tile is not under the upper one: the tap reaches it.
    EventSystem::Tap(
        Camera::main->WorldToScreenPoint(below->transform().position() - Vector3{0.3f, 0.3f, 0}));
    EXPECT_EQ(below->status, Slot::Status::Idle);
    EXPECT_TRUE(BoxAssistant::main->IsEmpty());
}

TEST_F(CoverRule, AForcedTapTakesACoveredTileAndFreesWhatItCovered) {
    ASSERT_NO_FATAL_FAILURE(Play(MakeLevel({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 3)));
    Slot* middle = Tile(1, 0, 0);
    ASSERT_FALSE(middle->activate);
    middle->ForceClick();
    EXPECT_EQ(middle->status, Slot::Status::Moving);
    // The tray counts a tile from the tap on, while it is still flying.
    EXPECT_EQ(BoxAssistant::main->GetSlotCount(), 1);
    EXPECT_FALSE(Tile(0, 0, 0)->activate) << "still under the top tile, two floors up";
    Tap(Tile(2, 0, 0));
    EXPECT_TRUE(Tile(0, 0, 0)->activate);
}

}  // namespace
