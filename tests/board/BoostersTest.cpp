#include <map>

#include "SceneFixture.h"
#include "BoardFixture.h"
#include "profile/ProfileAssistant.h"

namespace {

constexpr int A = 0, B = 1, C = 2, D = 3, E = 4, F = 5;

class Boosters : public BoardTest {
protected:
    SessionAssistant& session() { return *SessionAssistant::main; }
    UserProfile& profile() { return TestScene().profile->local_profile; }
    void TapAndSettle(int x) {
        Tap(Tile(0, x, 0));
        ASSERT_TRUE(Settle());
    }
    // Runs a booster to its end.
    void Use(RoutineHandle booster) {
        ASSERT_TRUE(run.RunUntil([&] { return booster.done(); }, 3));
        ASSERT_TRUE(Settle());
        run.RunFrames(2);
    }
    std::map<int, int> BoardColours() {
        std::map<int, int> counts;
        for (auto& [place, tile] : Slot::all)
            if (tile->status == Slot::Status::Idle) ++counts[tile->color_id];
        return counts;
    }
};

TEST_F(Boosters, UndoTakesTheLastTileInTrayOrderAndCoversAgain) {
    // Row A B C A, and a tile above the A at x 3 that covers what lies beneath it.
    LevelProfile level = MakeLevel({{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 3, 0}, {0, 5, 5}, {1, 5, 5}}, 2);
    ASSERT_NO_FATAL_FAILURE(Play(level));
    int colours[] = {A, B, C, A};
    for (int x = 0; x < 4; ++x) Tile(0, x, 0)->SetColorId(colours[x]);
    Slot* top = Tile(1, 5, 5);
    Slot* beneath = Tile(0, 5, 5);
    top->SetColorId(D);
    beneath->SetColorId(E);
    for (int x = 0; x < 4; ++x) TapAndSettle(x);  // tray A A B C
    profile()["redo"] = 2;
    Use(session().BoosterReDo(false));
    EXPECT_EQ(Tile(0, 2, 0)->status, Slot::Status::Idle);   // C, the last in tray order
    EXPECT_EQ(Tile(0, 3, 0)->status, Slot::Status::InBox);  // not the A tapped last
    Tap(top);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(beneath->activate);
    Use(session().BoosterReDo(false));
    EXPECT_EQ(top->status, Slot::Status::Idle);
    EXPECT_FALSE(beneath->activate);  // covered again
    EXPECT_EQ(profile()["redo"], 0);
    EXPECT_EQ(session().UsesOf("redo"), 2);
}

TEST_F(Boosters, HintSendsWhatMakesARunAndRefusesSixDifferent) {
    struct Case {
        std::vector<int> row;   // colours of the row
        std::vector<int> taps;  // tiles tapped into the tray first
        int expectCleared;      // tiles gone from the game after the hint
    } cases[] = {
        {{A, B, A, A, B, B}, {0}, 3},                       // tray A: two more A come
        {{A, A, B, A, B, B}, {0, 1, 2}, 3},                 // tray A A B: one A comes
        {{A, A, B, C, D, E, A, B}, {0, 1, 2, 3, 4, 5}, 3},  // A A B C D E: one A
    };
    for (auto& c : cases) {
        ASSERT_NO_FATAL_FAILURE(PlayRow(c.row));
        for (int x : c.taps) TapAndSettle(x);
        size_t before = Slot::all.size();
        profile()["hint"] = 1;
        Use(session().BoosterHint(false));
        EXPECT_EQ(before - Slot::all.size(), static_cast<size_t>(c.expectCleared)) << c.taps.size();
        EXPECT_EQ(profile()["hint"], 0);
    }
    ASSERT_NO_FATAL_FAILURE(PlayRow({A, B, C, D, E, F, A}));
    for (int x = 0; x < 6; ++x) TapAndSettle(x);
    profile()["hint"] = 1;
    Use(session().BoosterHint(false));
    EXPECT_EQ(BoxAssistant::main->GetSlotCount(), 6);
    EXPECT_EQ(profile()["hint"], 1);  // refused: nothing charged
    EXPECT_TRUE(session().iteraction);
}

TEST_F(Boosters, ShuffleMovesOnlyColoursAndFreeUsesChargeNothing) {
    ASSERT_NO_FATAL_FAILURE(PlayRow({A, A, A, B, B, B, C}));
    TapAndSettle(6);  // C waits in the tray
    std::map<int, int> before = BoardColours();
    profile()["shuffle"] = 1;
    Use(session().BoosterShuffle(true));
    EXPECT_EQ(BoardColours(), before);
    EXPECT_EQ(BoxAssistant::main->GetSlotCount(), 1);
    EXPECT_EQ(profile()["shuffle"], 1);
    EXPECT_EQ(session().UsesOf("shuffle"), 0);
    Use(session().BoosterShuffle(false));
    EXPECT_EQ(profile()["shuffle"], 0);
    EXPECT_EQ(session().UsesOf("shuffle"), 1);
}

TEST_F(Boosters, UndoOnAnEmptyTrayRefusesAndGivesTapsBack) {
    ASSERT_NO_FATAL_FAILURE(PlayRow({A, B, C}));
    profile()["redo"] = 1;
    Use(session().BoosterReDo(false));
    EXPECT_EQ(profile()["redo"], 1);
    EXPECT_TRUE(session().iteraction);
}

}  // namespace
