#include <algorithm>
#include <map>

#include "BoardFixture.h"
#include "app/Replay.h"
#include "board/Field.h"
#include "utils/Utils.h"

namespace {

class FieldBuild : public BoardTest {
protected:
    // How many tiles each colour got, by offset from the board's first colour.
    static std::map<int, int> ColourCounts(int first) {
        std::map<int, int> counts;
        for (auto& [place, tile] : Slot::all) ++counts[(tile->color_id - first + 20) % 20];
        return counts;
    }
    static std::vector<int3> Row(int count, int floor = 0) {
        std::vector<int3> places;
        for (int i = 0; i < count; ++i) places.emplace_back(floor, i % 9, i / 9);
        return places;
    }
    static int LowestColourOfRun(const std::map<int, int>& byColour) {
        // The dealt colours are consecutive from d (mod 20): find d as the one whose predecessor is unused.
        for (auto& [c, n] : byColour)
            if (!byColour.contains((c + 19) % 20)) return c;
        return -1;
    }
    static std::map<int, int> AbsoluteCounts() {
        std::map<int, int> counts;
        for (auto& [place, tile] : Slot::all) ++counts[tile->color_id];
        return counts;
    }
};

TEST_F(FieldBuild, DealsInGroupsOfThreeByTheLevelsBalance) {
    struct Case {
        int tiles;
        int balance;
        std::map<int, int> expected;  // offset from d → tiles
    };
    const Case cases[] = {
        {12, 4, {{0, 6}, {1, 3}, {2, 3}}},         {12, 6, {{0, 6}, {1, 3}, {2, 3}}},
        {12, 1, {{0, 3}, {1, 3}, {2, 3}, {3, 3}}}, {7, 9, {{0, 3}, {1, 3}, {2, 1}}},
        {12, 0, {{0, 6}, {1, 3}, {2, 3}}},
    };
    for (const Case& c : cases) {
        FieldAssistant::main->levelBalance = {c.balance};
        ASSERT_NO_FATAL_FAILURE(Play(MakeLevel(Row(c.tiles))));
        int d = LowestColourOfRun(AbsoluteCounts());
        EXPECT_EQ(ColourCounts(d), c.expected) << c.tiles << " tiles at balance " << c.balance;
    }
}

TEST_F(FieldBuild, FixedColoursTakeTheirGroupsAndFloorsDealInOrder) {
    LevelProfile level = MakeLevel({});
    level.colorCount = 3;
    level.floors = 2;
    for (int x = 0; x < 3; ++x) {
        level.slots->emplace_back(int3(0, x, 0));
        level.slots->back().color_id = 2;  // fixed colour d + 1
    }
    for (int x = 0; x < 3; ++x) level.slots->emplace_back(int3(0, x, 2));
    for (int x = 0; x < 3; ++x) level.slots->emplace_back(int3(1, x, 4));
    ASSERT_NO_FATAL_FAILURE(Play(level));
    int fixed = Tile(0, 0, 0)->color_id;
    for (int x = 0; x < 3; ++x) EXPECT_EQ(Tile(0, x, 0)->color_id, fixed);
    int d = (fixed + 19) % 20;
    // Left after the fixed tiles: d, d, d, d+2, d+2, d+2. Floor 0's free tiles take the first three.
    for (int x = 0; x < 3; ++x) EXPECT_EQ(Tile(0, x, 2)->color_id, d);
    for (int x = 0; x < 3; ++x) EXPECT_EQ(Tile(1, x, 4)->color_id, (d + 2) % 20);
}

TEST_F(FieldBuild, SameSeedAndClockSecondDealTheSameBoard) {
    auto deal = [this] {
        Random::InitState(42);
        Pellic::Utils::Utils::fixedClockSecond = 17;
        FieldAssistant::main->levelBalance = {3};
        Play(MakeLevel(Row(18)));
        std::vector<int> colours;
        for (auto& [place, tile] : Slot::all) colours.push_back(tile->color_id);
        return colours;
    };
    std::vector<int> first = deal();
    EXPECT_EQ(deal(), first);
}

// A seeded run's clock moves on with its frames: a retry a few seconds later deals anew, and
// another seed deals another board.
TEST_F(FieldBuild, ARetryDealsAnewAndAnotherSeedAnotherBoard) {
    auto deals = [this](int seed) {
        StartRun(SeededRun(seed));
        FieldAssistant::main->levelBalance = {3};
        std::vector<std::vector<int>> boards;
        for (int attempt = 0; attempt < 2; ++attempt) {
            Play(MakeLevel(Row(18)));
            boards.emplace_back();
            for (auto& [place, tile] : Slot::all) boards.back().push_back(tile->color_id);
            run.RunFor(3);
        }
        return boards;
    };
    const auto first = deals(7);
    EXPECT_NE(first[0], first[1]);
    EXPECT_NE(deals(8)[0], first[0]);
}

TEST_F(FieldBuild, TheWorkingCopyKnowsItsPlacesAndTheFirstTileOfAPlaceWins) {
    LevelProfile level = MakeLevel({{0, 1, 1}, {1, 2, 3}, {0, 1, 1}});
    level.slots->back().color_id = 5;  // a second tile on a taken place
    Field field(level);
    EXPECT_TRUE(field.Contains({0, 1, 1}));
    EXPECT_TRUE(field.Contains({1, 2, 3}));
    EXPECT_FALSE(field.Contains({1, 1, 1}));
    EXPECT_FALSE(field.Contains({0, 2, 3}));
    ASSERT_EQ(field.slots.size(), 2u);
    EXPECT_NE(field.slots[0].second.color_id, 5);
}

TEST_F(FieldBuild, PlacesNamesAndScales) {
    LevelProfile level = MakeLevel({{0, 0, 0}, {1, 0, 0}, {1, 3, 4}});
    level.floors = 2;
    ASSERT_NO_FATAL_FAILURE(Play(level));
    auto near = [](Vector3 a, Vector3 b) { return (a - b).magnitude() < 1e-5f; };
    EXPECT_TRUE(near(FieldAssistant::main->GetFieldPosition({1, 0, 0}), {-2.45f, -2.45f, 0}));
    EXPECT_TRUE(near(FieldAssistant::main->GetFieldPosition({0, 0, 0}), {-2.8f, -2.8f, 0}));
    EXPECT_TRUE(near(FieldAssistant::main->GetFieldPosition({0, 4, 4}), {0, 0, 0}));
    EXPECT_EQ(Tile(1, 3, 4)->gameObject->name, "Slot_1_3x4");
    EXPECT_TRUE(near(Tile(1, 3, 4)->position, Tile(1, 3, 4)->transform().position()));
    EXPECT_FLOAT_EQ(Tile(0, 0, 0)->transform().localScale.x, 0.459f);

    ProjectParameters::main->slot_offset_10 = 0.6f;
    ProjectParameters::main->slot_scale_10 = 0.4f;
    LevelProfile wide = MakeLevel({{0, 0, 0}}, 1, 10, 9);
    ASSERT_NO_FATAL_FAILURE(Play(wide));
    EXPECT_FLOAT_EQ(ProjectParameters::main->slot_offset, 0.6f);
    EXPECT_FLOAT_EQ(Tile(0, 0, 0)->transform().localScale.x, 0.4f);
    EXPECT_TRUE(near(FieldAssistant::main->GetFieldPosition({0, 0, 0}), {-2.7f, -2.4f, 0}));
}

TEST_F(FieldBuild, RebuildingReplacesTheBoardAndRemovingEmptiesIt) {
    ASSERT_NO_FATAL_FAILURE(Play(MakeLevel(Row(6))));
    ASSERT_NO_FATAL_FAILURE(Play(MakeLevel(Row(3))));
    EXPECT_EQ(Slot::all.size(), 3u);
    EXPECT_EQ(Slot::folder->childCount(), 3);
    FieldAssistant::main->RemoveField();
    run.RunFrames(1);
    EXPECT_TRUE(Slot::all.empty());
    EXPECT_TRUE(Slot::busyList.empty());
}

TEST_F(FieldBuild, CameraFitsTheBoardIntoItsArea) {
    ASSERT_NO_FATAL_FAILURE(Play(MakeLevel({{0, 0, 0}, {0, 8, 8}})));
    // Both corners of the 9 × 9 board and the whole tray are on the screen.
    for (Vector3 corner : {Tile(0, 0, 0)->transform().position(), Tile(0, 8, 8)->transform().position(),
                           BoxAssistant::main->GetBoxPosition(0), BoxAssistant::main->GetBoxPosition(6)}) {
        Vector2 p = Camera::main->WorldToScreenPoint(corner);
        EXPECT_GT(p.x, 0);
        EXPECT_LT(p.x, Screen::width);
        EXPECT_GT(p.y, 0);
        EXPECT_LT(p.y, Screen::height);
    }
    float expected = 0.7f * 9 * (1920.f / 1000) * 0.5f;
    EXPECT_NEAR(Camera::main->orthographicSize, expected, 1e-4f);
    GameCamera* camera = Camera::main->GetComponent<GameCamera>();
    Vector3 origin = camera->cameraOrigin;
    camera->ShakeCamera();
    run.RunFor(0.05f);
    EXPECT_NE(camera->transform().localPosition, origin);
    run.RunFor(0.1f);
    EXPECT_EQ(camera->transform().localPosition, origin);
}

TEST_F(FieldBuild, TilesAppearThenDrawLowerFloorsFirst) {
    // Listed top floor first: the board keeps that order until it is sorted.
    LevelProfile level = MakeLevel({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}}, 2);
    StartLevelFromProfile(level);
    ASSERT_TRUE(run.RunUntil([] { return Slot::all.size() == 4 && !Slot::busyList.empty(); }, 1));
    Slot* top = Tile(1, 0, 0);
    EXPECT_TRUE(top->busy());
    EXPECT_LT(top->transform().localScale.x, ProjectParameters::main->slot_scale);
    ASSERT_TRUE(run.RunUntil([] { return Slot::busyList.empty(); }, 1.1f));
    EXPECT_FLOAT_EQ(top->transform().localScale.x, ProjectParameters::main->slot_scale);
    EXPECT_EQ(top->image->color, ProjectParameters::main->block_active_color);
    EXPECT_EQ(Tile(0, 0, 0)->image->color, ProjectParameters::main->block_deactive_color)
        << "a covered tile stays dimmed after appearing";

    EXPECT_EQ(top->gameObject->GetSiblingIndex(), 0);
    Slot::SiblingSortSlots();
    std::vector<Slot*> order;
    for (auto& child : Slot::folder->children())
        if (auto* tile = child->GetComponent<Slot>()) order.push_back(tile);
    // Key floor × 100 + x × 10 − y: (0,0,1) −1, (0,0,0) 0, (0,1,0) 10, (1,0,0) 100.
    EXPECT_EQ(order, (std::vector<Slot*>{Tile(0, 0, 1), Tile(0, 0, 0), Tile(0, 1, 0), top}));
}

}  // namespace
