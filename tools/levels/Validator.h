#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "LevelRecord.h"
#include "board/LevelRules.h"

// The rules a shipped episode folder must keep, each with a name the messages quote. The rules of
// one level are the game's own (LevelRules), so the tool passes exactly what the game accepts.
namespace Rule {
inline constexpr const char* kVersionList = "version list";
inline constexpr const char* kEpisodeFile = "episode file";
inline constexpr const char* kEpisodeVersion = "episode version";
inline constexpr const char* kReadable = "readable record";
inline constexpr const char* kTileEntry = "tile entry";
inline constexpr const char* kTutorial = "tutorial";
inline constexpr const char* kNumbering = "numbering";
inline constexpr const char* kFloors = LevelRules::kFloors;
inline constexpr const char* kBoardSize = LevelRules::kBoardSize;
inline constexpr const char* kOnePerPlace = LevelRules::kOnePerPlace;
inline constexpr const char* kInsideBoard = LevelRules::kInsideBoard;
inline constexpr const char* kBelowFloors = LevelRules::kBelowFloors;
inline constexpr const char* kTileCount = LevelRules::kTileCount;
inline constexpr const char* kFixedColourCount = LevelRules::kFixedColourCount;
inline constexpr const char* kColour = LevelRules::kColour;
inline constexpr const char* kCameraFit = LevelRules::kCameraFit;
inline constexpr const char* kTimeLimit = LevelRules::kTimeLimit;
}  // namespace Rule

inline constexpr int kLevelsPerEpisode = 20;

struct Finding {
    int episode = 0;
    int level = 0;  // 0 when the finding is about the episode or the folder
    std::string rule;
    std::string message;
};

// "ep_0003.json: level 47: [one tile per place] two tiles at (1,3, 4)"
std::string FindingText(const Finding& finding);

// The rules of one readable level of episode `episode`, except its number (see ValidateEpisode).
std::vector<Finding> ValidateLevel(const LevelRecord& level, int episode);

struct EpisodeLevels {
    int episode = 0;
    std::vector<LevelRecord> levels;  // the readable ones
};

// Reads and checks one episode text; `listedVersion` is its entry in the version list, if any.
EpisodeLevels ValidateEpisode(const std::string& text, int episode, std::optional<int> listedVersion,
                              std::vector<Finding>& findings);

struct FolderCheck {
    std::vector<EpisodeLevels> episodes;
    std::vector<Finding> findings;
};

// Checks ep_version.json and every ep_NNNN.json of a folder in their shipped form.
FolderCheck ValidateFolder(const std::filesystem::path& folder);
