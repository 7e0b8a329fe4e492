#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardCoordinates.h"
#include "board/TutorialType.h"

// One tile of a level as its record describes it.
class SlotSettings {
public:
    explicit SlotSettings(int3 position_) : position(position_) {}

    int3 position;
    // 0: dealt at random when the board is built; k >= 1: the fixed colour k - 1.
    int color_id = 0;
    std::string chip;
    std::vector<std::string> tags;

    SlotSettings GetClone() const { return *this; }
};

// One level as described by its record. Copies made by GetClone share the tile list, as the
// board's working copy (Field) only ever reads it.
class LevelProfile {
public:
    static constexpr int maxSize = 9;   // cells per side at the standard scale
    static constexpr int maxFloor = 7;  // floors
    // The level being played or about to be played (set by Level::LoadLevel); the stored
    // object of Level::all itself, so both see one level.
    static std::shared_ptr<LevelProfile> main;

    int levelID = 0;
    int level = 0;
    int floors = 1;
    int width = 9;
    int height = 9;
    int colorCount = 0;  // 0 or less: derived from the number of tiles when dealing
    TutorialType tutorial = TutorialType::NONE;
    int limittime = 30;  // seconds
    std::shared_ptr<std::vector<SlotSettings>> slots = std::make_shared<std::vector<SlotSettings>>();
    int firstStarScore = 100, secondStarScore = 200, thirdStarScore = 300;
    std::string soundtrack = "Field";
    std::shared_ptr<std::array<int, 6>> countOfEachTargetCount = std::make_shared<std::array<int, 6>>();

    LevelProfile GetClone() const {
        LevelProfile copy = *this;
        copy.levelID = -1;
        return copy;
    }
};

// Targets a level session keeps a map of; only ever cleared.
enum class FieldTarget : int {
    None = 0,
    Score = 1,
    Biscuit = 2,
    Block = 4,
    Color = 8,
    SugarDrop = 16,
    Jam = 32,
    Chocolate = 64,
    Stone = 128,
    Duel = 256,
    Boss = 512,
    Bunny = 1024,
    Candle = 2048,
    Bag = 4096,
    Weed = 8192,
    Lollipop = 16384,
    Glass = 32768,
};

enum class Limitation : int { Moves = 0, Time = 1 };

enum class Difficults : int { Easy = 0, Normal = 1, Hard = 2 };
