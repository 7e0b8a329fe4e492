/*
 * Plays levels in the running game and in the tool's Simulation side by side. One JSON record
 * feeds both readers, and the colours the game dealt are handed to the Simulation, so there is no
 * second deal that could differ. Each round compares which tiles are free, taps the same one on
 * both sides, waits for the game to settle, then compares tray and board.
 */
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "board/BoardFixture.h"
#include "screens/UIAssistant.h"
#include "tools/levels/LevelRecord.h"
#include "tools/levels/Simulation.h"

namespace {

// The level tool's fast simulation and the game must play alike: the same level, the same deal
// and the same taps give the same tray, board and end, tap by tap.
class GameAgreement : public BoardTest, public testing::WithParamInterface<int> {
protected:
    static nlohmann::json Record(int level) {
        std::ifstream in(std::string(QUORLIN_SOURCE_DIR) + "/assets/ep/ep_0001.json");
        std::stringstream text;
        text << in.rdbuf();
        nlohmann::json episode = nlohmann::json::parse(text.str());
        for (auto& record : episode["levels"])
            if (record["number"] == level) return record;
        return {};
    }
};

TEST_P(GameAgreement, SameDealAndTapsPlayTheSame) {
    nlohmann::json record = Record(GetParam());
    LevelReading reading = ReadLevelRecord(record);
    ASSERT_TRUE(reading.level) << reading.error;
    LevelRecordRead game = FieldAssistant::JsonToLevelProfile(record);
    ASSERT_TRUE(game.profile) << game.error;
    ASSERT_NO_FATAL_FAILURE(Play(*game.profile));

    // Places, not tiles: a cleared tile's object is gone, its place asks for nothing.
    std::vector<int3> places;
    std::vector<int> colours;
    // The position in these two vectors serves as the Simulation's tile number, so the test relies
    // on Slot::all running in the order in which BoardLayout numbers the tiles.
    for (auto& [place, tile] : Slot::all) {
        places.push_back(place);
        colours.push_back(tile->color_id);
    }
    BoardLayout layout(*reading.level);
    ASSERT_EQ(layout.TileCount(), static_cast<int>(places.size()));
    Simulation sim(layout, colours);

    auto trayColours = [&] {
        std::vector<int> fromGame, fromSim;
        for (Slot* s : BoxAssistant::main->slots) fromGame.push_back(s->color_id);
        for (int i : sim.Tray()) fromSim.push_back(sim.Colour(i));
        EXPECT_EQ(fromGame, fromSim);
    };
    int taps = 0;
    while (sim.State() == PlayState::Playing && SessionAssistant::main->isPlaying) {
        int chosen = -1;
        for (int i = 0; i < layout.TileCount(); ++i) {
            Slot* tile = Slot::GetSlot(places[static_cast<size_t>(i)]);
            bool freeInGame = tile && tile->status == Slot::Status::Idle && tile->activate;
            ASSERT_EQ(sim.IsFree(i), freeInGame) << "tile " << i << " after " << taps << " taps";
            // Takes the free tile whose colour is most common in the tray, and the lowest number
            // on a tie, so threes get completed and play lasts longer.
            if (sim.IsFree(i) &&
                (chosen < 0 || sim.TrayCount(sim.Colour(i)) > sim.TrayCount(sim.Colour(chosen))))
                chosen = i;
        }
        ASSERT_GE(chosen, 0);
        sim.Tap(chosen);
        Tap(Slot::GetSlot(places[static_cast<size_t>(chosen)]));
        ++taps;
        ASSERT_TRUE(Settle());
        run.RunFrames(2);
        trayColours();
        int onBoard = 0;
        // Tiles that have left the board may still be in Slot::all, so the Idle status decides
        // what counts.
        for (auto& [place, tile] : Slot::all) onBoard += tile->status == Slot::Status::Idle;
        ASSERT_EQ(sim.BoardCount(), onBoard) << "after " << taps << " taps";
        if (sim.State() == PlayState::Won) {
            ASSERT_TRUE(run.RunUntil([] { return Slot::all.empty(); }, 2));
        }
    }
    run.RunFor(1);
    // Comparing the two conditions works both ways: a win with tiles left over fails, and so does
    // an empty board without a win.
    EXPECT_EQ(sim.State() == PlayState::Won, Slot::all.empty());
    EXPECT_EQ(sim.State() == PlayState::Lost, UIAssistant::main->CurrentPage == "YouLose");
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, GameAgreement, testing::Values(2, 9, 14, 20));

}  // namespace
