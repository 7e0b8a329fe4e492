/*
 * Checks the seven-box tray: where a tapped tile goes, when three of a colour clear and when a
 * full tray loses. A tap reserves the box at once and moves later tiles aside, but a run clears
 * only when its tiles have landed. Many tests therefore stop between a tap, its landing and the
 * moment all tiles rest, the last through Settle. Some slow the shifting down, or fill the tray by
 * hand with SetGrid, to reach states that quick play rarely shows.
 */
#include "BoardFixture.h"

namespace {

constexpr int A = 0, B = 1, C = 2, D = 3, E = 4, F = 5, G = 6;

class Tray : public BoardTest {
protected:
    // Taps row tile x and waits until everything rests.
    void TapAndSettle(int x) {
        Tap(Tile(0, x, 0));
        ASSERT_TRUE(Settle());
    }
    // A win ends play too, so this means a loss only while tiles are left in the game.
    bool Lost() const { return !SessionAssistant::main->isPlaying; }
    // Counts tiles that are being cleared. They have left the tray by then but stay in Slot::all
    // until their animation ends.
    static int Destroying() {
        int n = 0;
        for (auto& [place, tile] : Slot::all) n += tile->status == Slot::Status::Destroying;
        return n;
    }
};

TEST_F(Tray, WhereATileGoes) {
    ASSERT_NO_FATAL_FAILURE(PlayRow({A, B, B, C, B, D, A}));
    BoxAssistant& box = *BoxAssistant::main;
    EXPECT_EQ(box.GetBlankBox(Tile(0, 0, 0)), 0);
    // SetGrid puts the tiles straight into their boxes with no flight or landing, so nothing
    // clears in between.
    for (int x : {0, 1, 2, 3}) box.SetGrid(box.GetSlotCount(), Tile(0, x, 0));  // A B B C
    // A tile goes right behind the last one of its colour, or to the end if the tray has none. In
    // A B B C a B goes to 3, a D to 4 and an A to 1.
    EXPECT_EQ(box.GetBlankBox(Tile(0, 4, 0)), 3);                               // B
    EXPECT_EQ(box.GetBlankBox(Tile(0, 5, 0)), 4);                               // D
    EXPECT_EQ(box.GetBlankBox(Tile(0, 6, 0)), 1);                               // A
    // The boxes run from 0 to 6, and an index outside them gives zero rather than failing.
    EXPECT_EQ(box.GetBoxPosition(-1), Vector3::zero());
    EXPECT_EQ(box.GetBoxPosition(7), Vector3::zero());
    box.Initialize();
    EXPECT_TRUE(box.IsEmpty());
}

TEST_F(Tray, ThreeOfAColourClearAndAddTime) {
    ASSERT_NO_FATAL_FAILURE(PlayRow({A, A, A, B}));
    SessionAssistant::main->timeLeft = 10;
    TapAndSettle(0);
    TapAndSettle(1);
    EXPECT_EQ(TrayColours(), (std::vector<int>{A, A}));
    Tap(Tile(0, 2, 0));
    ASSERT_TRUE(run.RunUntil([] { return Destroying() == 3; }, 1));
    EXPECT_TRUE(BoxAssistant::main->IsEmpty());
    // A cleared run adds five seconds: 10 + 5 = 15.
    EXPECT_FLOAT_EQ(SessionAssistant::main->timeLeft, 15);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Slot::all.size(), 1u);  // the cleared tiles are gone
    EXPECT_EQ(Slot::folder->childCount(), 1);
}

TEST_F(Tray, TimeBonusStopsAtTheLimit) {
    ASSERT_NO_FATAL_FAILURE(PlayRow({A, A, A}));
    SessionAssistant::main->timeLeft = 28;
    for (int x : {0, 1, 2}) TapAndSettle(x);
    // 28 + 5 would be 33, but the level's limit of 30 holds.
    EXPECT_FLOAT_EQ(SessionAssistant::main->timeLeft, 30);
}

TEST_F(Tray, ANewTileJoinsItsColourAndTheRestShift) {
    ASSERT_NO_FATAL_FAILURE(PlayRow({A, B, A}));
    TapAndSettle(0);
    TapAndSettle(1);
    Tap(Tile(0, 2, 0));
    // The box is taken at the tap, before the flight ends, so a next tap already sees the new
    // order.
    EXPECT_EQ(BoxAssistant::main->slots[1], Tile(0, 2, 0));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(TrayColours(), (std::vector<int>{A, A, B}));
    EXPECT_EQ(Tile(0, 1, 0)->transform().position(), BoxAssistant::main->GetBoxPosition(2));
    EXPECT_EQ(Tile(0, 1, 0)->status, Slot::Status::InBox);
    EXPECT_EQ(Destroying(), 0);
    // Tray tiles draw above the board, in tray order.
    int last = Slot::folder->childCount() - 1;
    EXPECT_EQ(Tile(0, 1, 0)->gameObject->GetSiblingIndex(), last);
}

TEST_F(Tray, SixDifferentAndASeventhLoses) {
    ASSERT_NO_FATAL_FAILURE(PlayRow({A, B, C, D, E, F, G, A}));
    for (int x = 0; x < 6; ++x) TapAndSettle(x);
    // Six different colours alone do not lose; one box is still free.
    EXPECT_TRUE(BoxAssistant::main->IsDifferentAll());
    EXPECT_FALSE(Lost());
    TapAndSettle(6);
    EXPECT_TRUE(BoxAssistant::main->IsFull());
    EXPECT_TRUE(Lost());
    // A full tray takes no more taps.
    Tap(Tile(0, 7, 0));
    EXPECT_EQ(Tile(0, 7, 0)->status, Slot::Status::Idle);
}

TEST_F(Tray, ASeventhTileThatCompletesARunDoesNotLose) {
    ASSERT_NO_FATAL_FAILURE(PlayRow({A, A, B, C, D, E, A}));
    for (int x = 0; x < 6; ++x) TapAndSettle(x);
    Tap(Tile(0, 6, 0));
    // The tray counts seven as soon as the last A is sent. The loss is judged only after the
    // landing, when A A A has cleared and four tiles remain.
    EXPECT_EQ(BoxAssistant::main->GetSlotCount(), 7);
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(Lost());
    EXPECT_EQ(TrayColours(), (std::vector<int>{B, C, D, E}));
}

TEST_F(Tray, TwoQuickTapsOntoOneTileClearAtTheSecondLanding) {
    ASSERT_NO_FATAL_FAILURE(PlayRow({A, A, A}));
    TapAndSettle(0);
    Tap(Tile(0, 1, 0));
    // Three frames apart, both tiles are in the air together. The tray already holds three A, but
    // only landed ones count towards a run.
    run.RunFrames(3);
    Tap(Tile(0, 2, 0));
    ASSERT_TRUE(run.RunUntil([] { return Tile(0, 1, 0)->IsInBox(); }, 1));
    run.RunFrames(1);
    EXPECT_EQ(Destroying(), 0) << "the first landing sees two landed tiles";
    ASSERT_TRUE(run.RunUntil([] { return Destroying() == 3; }, 1));
    EXPECT_TRUE(BoxAssistant::main->IsEmpty());
}

TEST_F(Tray, TwoQuickTapsOnOneTileSendItOnce) {
    ASSERT_NO_FATAL_FAILURE(PlayRow({A, B}));
    Tap(Tile(0, 0, 0));
    // The first tap has set the tile moving, so it is no longer idle and cannot take a second box.
    Tap(Tile(0, 0, 0));
    EXPECT_EQ(BoxAssistant::main->GetSlotCount(), 1);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(BoxAssistant::main->GetSlotCount(), 1);
}

TEST_F(Tray, ARunStillShiftingClearsAtTheNextLanding) {
    // Slow shifts, so the tray's run is still moving when another tile lands.
    ProjectParameters::main->speed_box_arrange = 1.0f;
    ASSERT_NO_FATAL_FAILURE(PlayRow({C, A, A, C, A, D}));
    for (int x : {0, 1, 2}) TapAndSettle(x);  // C A A
    Tap(Tile(0, 3, 0));                       // C goes to index 1: both A shift for a second
    run.RunFrames(3);
    Tap(Tile(0, 4, 0));  // the third A, to the end
    ASSERT_TRUE(run.RunUntil([] { return Tile(0, 4, 0)->IsInBox(); }, 1));
    run.RunFrames(1);
    EXPECT_FALSE(Tile(0, 1, 0)->IsInBox()) << "still shifting when the third A landed";
    EXPECT_EQ(Destroying(), 0);
    ASSERT_TRUE(Settle());
    // All three A now rest side by side and still stay, because D is left on the board and its
    // landing will clear them.
    EXPECT_EQ(TrayColours(), (std::vector<int>{C, C, A, A, A}));
    TapAndSettle(5);  // the next landing
    EXPECT_EQ(TrayColours(), (std::vector<int>{C, C, D}));
}

TEST_F(Tray, OneLandingClearsOneRun) {
    ASSERT_NO_FATAL_FAILURE(PlayRow({A, A, A, B, B, B}));
    BoxAssistant& box = *BoxAssistant::main;
    for (int x = 0; x < 6; ++x) {
        Slot* tile = Tile(0, x, 0);
        box.SetGrid(x, tile);
        // Status and position are set as after a real landing, because only resting tiles clear.
        // Tapping the row instead would have cleared the A run before the B tiles came.
        tile->SetStatus(Slot::Status::InBox);
        tile->transform().SetPosition(box.GetBoxPosition(x));
    }
    box.ClearSlots();
    EXPECT_EQ(TrayColours(), (std::vector<int>{B, B, B}));
    EXPECT_EQ(Destroying(), 3);
    // The B tiles move from boxes 3 to 5 down to 0 to 2, and would not count while they shift.
    ASSERT_TRUE(Settle());  // the B run closes up first
    box.ClearSlots();
    EXPECT_TRUE(box.IsEmpty());
}

TEST_F(Tray, AFullTrayIsDecidedOnceEverythingRests) {
    // The seventh colour lands while another tile still animates: the landing cannot decide, so
    // the lose page comes once that animation has ended.
    ASSERT_NO_FATAL_FAILURE(PlayRow({A, B, C, D, E, F, G, A}));
    for (int x = 0; x < 6; ++x) TapAndSettle(x);
    Tap(Tile(0, 6, 0));
    Tile(0, 7, 0)->CreateAnimation();  // a second of appearing, as after a shuffle
    ASSERT_TRUE(run.RunUntil([] { return Tile(0, 6, 0)->IsInBox(); }, 1));
    run.RunFrames(1);
    // The tray is full, but the eighth tile is still appearing and holds the decision back.
    EXPECT_FALSE(Lost());
    ASSERT_TRUE(Settle());
    run.RunFrames(1);
    EXPECT_TRUE(Lost());
}

TEST_F(Tray, ALastRunThatWasShiftingClearsOnceItRests) {
    // No tile is left on the board to land again, so the tray clears the run when it comes to rest.
    ProjectParameters::main->speed_box_arrange = 1.0f;
    ASSERT_NO_FATAL_FAILURE(PlayRow({C, A, A, C, A}));
    for (int x : {0, 1, 2}) TapAndSettle(x);
    Tap(Tile(0, 3, 0));
    run.RunFrames(3);
    Tap(Tile(0, 4, 0));
    ASSERT_TRUE(run.RunUntil([] { return Tile(0, 4, 0)->IsInBox(); }, 1));
    run.RunFrames(1);
    EXPECT_EQ(Destroying(), 0);
    ASSERT_TRUE(Settle());
    // The first wait brings the run to rest, this frame lets the tray notice it, and the second
    // wait covers the clearing.
    run.RunFrames(1);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(TrayColours(), (std::vector<int>{C, C}));
}

TEST_F(Tray, HintAndAllDifferentQueries) {
    ASSERT_NO_FATAL_FAILURE(PlayRow({A, A, B, C, D, E, F}));
    BoxAssistant& box = *BoxAssistant::main;
    EXPECT_EQ(box.GetHintSlot(), nullptr);
    // Empties the tray and reuses the same board tiles with new colours, so one board serves every
    // case; the count must not exceed the row's seven tiles.
    auto fill = [&](std::vector<int> colours) {
        box.Initialize();
        for (size_t i = 0; i < colours.size(); ++i) {
            Slot* tile = Tile(0, static_cast<int>(i), 0);
            tile->SetColorId(colours[i]);
            box.SetGrid(static_cast<int>(i), tile);
        }
    };
    fill({A, A, B, C, D, E});
    EXPECT_EQ(box.GetHintSlot(), box.slots[0]);
    EXPECT_FALSE(box.IsDifferentAll());
    // With six tiles only one box is free, so the hint picks the first tile of the pair, which
    // needs just one more.
    fill({B, C, A, A, D, E});
    EXPECT_EQ(box.GetHintSlot(), box.slots[2]);
    // With no pair at all the query still gives the first tile, so IsDifferentAll has to be asked
    // separately.
    fill({A, B, C, D, E, F});
    EXPECT_EQ(box.GetHintSlot(), box.slots[0]);
    EXPECT_TRUE(box.IsDifferentAll());
    fill({A, B, C, D, E, F, G});
    EXPECT_TRUE(box.IsDifferentAll());
    // With three tiles there is room for two more B, so the first tile is taken although A has the
    // pair.
    fill({B, A, A});
    EXPECT_EQ(box.GetHintSlot(), box.slots[0]);
    // Five different colours do not count as all different; the query turns true from six on.
    fill({A, B, C, D, E});
    EXPECT_FALSE(box.IsDifferentAll());
    EXPECT_EQ(box.GetColorCount(A), 1);
    EXPECT_EQ(box.GetColorCount(G), 0);
    EXPECT_EQ(box.GetLastSlot(), box.slots[4]);
}

TEST_F(Tray, MovesQueueAndClearingWaitsForThem) {
    ASSERT_NO_FATAL_FAILURE(PlayRow({A}));
    Slot* tile = Tile(0, 0, 0);
    tile->MoveTo({1, 1, 0}, 0.2f);
    // The second move waits for the first, so the tile passes (1, 1) before it goes to (2, 0), and
    // this handle is done only at the end of both.
    RoutineHandle both = tile->MoveTo({2, 0, 0}, 0.2f);
    EXPECT_TRUE(tile->IsMoving());
    tile->DestroySlot();  // a moving tile is not cleared
    EXPECT_EQ(tile->status, Slot::Status::Moving);
    // The first leg has just ended and the second may have begun, hence the wide tolerance.
    run.RunFor(0.21f);
    EXPECT_NEAR(tile->transform().position().x, 1, 0.1f);
    ASSERT_TRUE(run.RunUntil([both] { return both.done(); }, 1));
    EXPECT_EQ(tile->transform().position(), Vector3(2, 0, 0));
    // A finished move leaves the tile InBox by itself, although this one was never given a box in
    // the tray.
    EXPECT_EQ(tile->status, Slot::Status::InBox);
    EXPECT_FALSE(tile->busy());
}

}  // namespace
