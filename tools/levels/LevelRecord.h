#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "board/LevelProfile.h"
#include "board/TutorialType.h"

// The content tool's own reading of level records and episode texts. It reads exactly as the game
// does, and also reports what the game would silently drop, so the checker can name it.

// One board place; floor first, as the game's int3.
struct TilePlace {
    int floor = 0;
    int x = 0;
    int y = 0;
    bool operator==(const TilePlace&) const = default;
};

// The game's text form of a place: (2,3, 4).
std::string PlaceText(const TilePlace& place);

struct TileRecord {
    TilePlace place;
    int color_id = 0;  // 0: dealt at random; k >= 1: the fixed colour k-1
};

// One level as its record describes it; defaults are those of a record that leaves a key out.
struct LevelRecord {
    int number = 0;
    int width = 9;
    int height = 9;
    int floors = 1;
    int colorCount = 0;
    TutorialType tutorial = TutorialType::NONE;
    int limittime = 30;
    std::vector<TileRecord> slots;  // record order, duplicates kept
};

struct LevelReading {
    std::optional<LevelRecord> level;  // empty when the record is unreadable
    std::string error;                 // why it is unreadable
    std::vector<std::string>
        dropped;  // things the game drops without a word (skipped tiles, unknown tutorial)
};

// Reads one level record (a parsed JSON value). Integers may be JSON numbers or strings of digits.
LevelReading ReadLevelRecord(const nlohmann::json& record);

// The record of a level, with the keys the game reads, "slot" last.
nlohmann::ordered_json WriteLevelRecord(const LevelRecord& level);

// The level as the game holds it, so the game's own rules judge it.
LevelProfile GameProfile(const LevelRecord& level);

// The tiles the board is built from: the first tile at each place, in record order.
std::vector<TileRecord> FieldTiles(const LevelRecord& level);

struct EpisodeReading {
    std::optional<int> version;  // the episode's "version", when present
    std::vector<nlohmann::json> levels;
    std::string error;  // non-empty when the text is no episode
};

// Reads an episode text (plain JSON): "version" and the level records of "levels".
EpisodeReading ReadEpisodeText(const std::string& text);

// "ep_" and the episode number in at least four digits.
std::string EpisodeKey(int episode);

// Reads an integer in its text form: a JSON integer, or a string holding an optionally signed
// number. Empty for anything else (floats, booleans, other text).
std::optional<int> ReadInteger(const nlohmann::json& value);
