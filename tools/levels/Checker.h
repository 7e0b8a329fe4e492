#pragma once
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "Player.h"
#include "Validator.h"

// The check of an episode folder: every rule, then the win rate of every level under the simulated
// player, measured on all cores.

struct LevelResult {
    int episode = 0;
    int number = 0;
    int tiles = 0;
    int floors = 0;
    int width = 0;
    int height = 0;
    int colours = 0;
    TutorialType tutorial = TutorialType::NONE;
    WinRate rate;
    double sessionSeconds = 0;  // tiles times the seconds of a tap
};

struct CheckOptions {
    int plays = 200;
    std::function<void(int done, int total)> progress;  // serialised; from worker threads
};

struct CheckReport {
    std::vector<Finding> findings;    // empty when every level keeps every rule
    std::vector<LevelResult> levels;  // by level number; empty when there are findings
};

// The first session's ramp over levels 1 to 20: tiles grow by at most half a level, floors come in
// one at a time, and a tutorial level is finished within a minute.
std::vector<Finding> FirstSessionFindings(const std::vector<EpisodeLevels>& episodes);

CheckReport CheckFolder(const std::filesystem::path& folder, const CheckOptions& options);

// Win rates of readable levels, measured in parallel, in the order given.
std::vector<LevelResult> MeasureLevels(const std::vector<EpisodeLevels>& episodes,
                                       const CheckOptions& options);

void PrintTable(std::ostream& out, const std::vector<LevelResult>& levels);
// One JSON object per level and a closing summary object, one per line.
void PrintJson(std::ostream& out, const std::vector<LevelResult>& levels);
// The curve in a few lines: the first ten, the hard ones, the lowest, the session lengths.
void PrintSummary(std::ostream& out, const std::vector<LevelResult>& levels);
// An SVG chart of the win rate by level, with the bands of the curve.
std::string DifficultyChart(const std::vector<LevelResult>& levels);
