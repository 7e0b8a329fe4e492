/*
 * Reads level records from JSON text and follows the resulting profile into copies, the Field and
 * the loader. JsonToLevelProfile gives back either a profile or an error text. The cases show
 * which odd values are accepted, which drop a single tile and which refuse the whole record. The
 * last test registers levels in Level::all and checks that choosing a level, which sets
 * LevelProfile::main, is separate from starting it.
 */
#include <nlohmann/json.hpp>

#include "BoardFixture.h"
#include "board/BoxAssistant.h"
#include "board/FieldAssistant.h"
#include "board/Level.h"
#include "screens/CPanel.h"

using nlohmann::json;

namespace {

LevelProfile Read(const char* text) {
    LevelRecordRead read = FieldAssistant::JsonToLevelProfile(json::parse(text));
    EXPECT_TRUE(read.profile) << read.error;
    // A failed read has already been reported above; the empty profile lets the test go on without
    // opening an empty result.
    return read.profile.value_or(LevelProfile{});
}

TEST(LevelRecord, OnlyANumberGivesTheDefaults) {
    LevelProfile p = Read(R"({"number": 12})");
    EXPECT_EQ(p.level, 12);
    EXPECT_EQ(p.width, 9);
    EXPECT_EQ(p.height, 9);
    EXPECT_EQ(p.floors, 1);
    EXPECT_EQ(p.limittime, 30);
    EXPECT_EQ(p.colorCount, 0);
    EXPECT_EQ(p.tutorial, TutorialType::NONE);
    EXPECT_TRUE(p.slots->empty());
}

TEST(LevelRecord, IntegersAsNumbersOrDigitStringsInAnyKeyOrder) {
    // Besides digit strings, this holds a whole number written as 8.0, a number with spaces around
    // it and a key the reader does not know. None of them is an error.
    LevelProfile p = Read(R"({"slot": [{"f": "1", "y": 2, "x": "3", "color_id": "4"}], "limittime": "120",
                              "floors": 3, "width": "7", "height": 8.0, "color_count": " 5 ", "number": "12",
                              "other": [1, 2]})");
    EXPECT_EQ(p.level, 12);
    EXPECT_EQ(p.width, 7);
    EXPECT_EQ(p.height, 8);
    EXPECT_EQ(p.floors, 3);
    EXPECT_EQ(p.colorCount, 5);
    EXPECT_EQ(p.limittime, 120);
    ASSERT_EQ(p.slots->size(), 1u);
    // Places put the floor first: f 1, x 3, y 2 becomes (1, 3, 2).
    EXPECT_EQ(p.slots->at(0).position, int3(1, 3, 2));
    EXPECT_EQ(p.slots->at(0).color_id, 4);
    EXPECT_EQ(p.slots->at(0).chip, "");
}

TEST(LevelRecord, TutorialByNameWithoutCaseOrByNumber) {
    // An unknown name such as Hint and a number outside the range such as 9 both fall back to
    // NONE, so a wrong tutorial does not cost the whole level.
    const std::pair<const char*, TutorialType> cases[] = {
        {R"("booster_hint")", TutorialType::BOOSTER_HINT},
        {R"("Hint")", TutorialType::NONE},
        {R"("MATCH_BASIC")", TutorialType::MATCH_BASIC},
        {R"(4)", TutorialType::BOOSTER_SHUFFLE},
        {R"("2")", TutorialType::BOOSTER_REDO},
        {R"(9)", TutorialType::NONE},
    };
    for (auto& [value, expected] : cases)
        EXPECT_EQ(Read((std::string(R"({"tutorial": )") + value + "}").c_str()).tutorial, expected) << value;
}

// A coordinate of -1 counts as not given. The first four entries lack x, f, x and y in turn and
// are dropped, which leaves two of six.
TEST(LevelRecord, EntriesWithoutAFullPlaceAreDropped) {
    LevelProfile p = Read(R"({"slot": [
        {"x": -1, "y": 0, "f": 0},
        {"x": 0, "y": 0, "color_id": 2},
        {"y": 1, "f": 0},
        {"x": 1, "y": -1, "f": 0},
        {"x": -2, "y": 0, "f": 0},
        {"x": 2, "y": 3, "f": 1}]})");
    ASSERT_EQ(p.slots->size(), 2u);
    EXPECT_EQ(p.slots->at(0).position, int3(0, -2, 0));  // other negative values are kept
    EXPECT_EQ(p.slots->at(1).position, int3(1, 2, 3));
    EXPECT_EQ(p.slots->at(1).color_id, 0);
    EXPECT_TRUE(Read(R"({"slot": []})").slots->empty());
}

// One bad value refuses the whole record, even deep inside a slot entry. The number 99999999999 is
// valid JSON but does not fit a 32-bit int.
TEST(LevelRecord, UnreadableRecordsAreErrorsNotCrashes) {
    const char* cases[] = {
        R"({"number": "twelve"})",
        R"({"width": 2.5})",
        R"({"floors": true})",
        R"({"limittime": null})",
        R"({"number": 99999999999})",
        R"({"slot": {"x": 0}})",
        R"({"slot": "none"})",
        R"({"slot": [3]})",
        R"({"slot": [{"x": "a", "y": 0, "f": 0}]})",
        R"({"slot": [{"x": 0, "y": 0, "f": 0, "color_id": "red"}]})",
        R"([1, 2])",
    };
    for (const char* text : cases) {
        // Every text here is valid JSON, so the parser accepts it and the refusal comes from the
        // conversion.
        LevelRecordRead read = FieldAssistant::JsonToLevelProfile(json::parse(text));
        EXPECT_FALSE(read.profile) << text;
        EXPECT_FALSE(read.error.empty()) << text;
    }
}

TEST(LevelRecord, CloneSharesTilesAndFieldKeepsTheFirstOfAPlace) {
    LevelProfile p = Read(R"({"slot": [{"x": 0, "y": 0, "f": 0, "color_id": 1},
                                      {"x": 1, "y": 0, "f": 0},
                                      {"x": 0, "y": 0, "f": 0, "color_id": 2}]})");
    LevelProfile clone = p.GetClone();
    EXPECT_EQ(clone.levelID, -1);
    clone.slots->emplace_back(int3(2, 2, 2));
    // The clone points to the same tile list, so adding a tile to it grows the original from three
    // to four.
    EXPECT_EQ(p.slots->size(), 4u);

    Field field(p);
    // Four tiles stand on three places; the third tile repeats (0, 0, 0) and is left out.
    ASSERT_EQ(field.slots.size(), 3u);
    EXPECT_EQ(field.slots[0].second.color_id, 1);
    EXPECT_EQ(field.slots[1].first, int3(0, 1, 0));
    EXPECT_EQ(field.slots[2].first, int3(2, 2, 2));
}

class LevelLoad : public BoardTest {};

TEST_F(LevelLoad, ChoosesWithoutStartingAndRefusesWhilePanelsAnimate) {
    auto eleven = std::make_shared<LevelProfile>(MakeLevel({{0, 0, 0}}));
    eleven->level = 11;
    Level::all[11] = eleven;
    EXPECT_FALSE(Level::LoadLevel(12, false));
    EXPECT_EQ(LevelProfile::main, nullptr);
    // The result tells whether a level was started, so choosing alone gives false, just as an
    // unknown number does. LevelProfile::main tells the two apart.
    EXPECT_FALSE(Level::LoadLevel(11, false));
    EXPECT_EQ(LevelProfile::main, eleven);
    run.RunFrames(10);
    EXPECT_TRUE(Slot::all.empty());  // chosen, not started

    auto twelve = std::make_shared<LevelProfile>(*eleven);
    twelve->level = 12;
    Level::all[12] = twelve;
    CPanel::uiAnimation = 1;
    EXPECT_FALSE(Level::LoadLevel(12, true));
    // A load refused during a panel animation leaves the earlier choice in place.
    EXPECT_EQ(LevelProfile::main, eleven);
    CPanel::uiAnimation = 0;
    EXPECT_TRUE(Level::LoadLevel(12, true));
    EXPECT_TRUE(run.RunUntil([] { return Slot::all.contains(int3(0, 0, 0)); }, 1));
}

}  // namespace
