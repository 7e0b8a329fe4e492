#include "Validator.h"

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <tuple>

#include "Simulation.h"
#include "content/CompressionHelper.h"

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::string FindingText(const Finding& finding) {
    std::string text = finding.episode > 0 ? EpisodeKey(finding.episode) + ".json: " : "";
    if (finding.level != 0) text += "level " + std::to_string(finding.level) + ": ";
    return text + "[" + finding.rule + "] " + finding.message;
}

std::vector<Finding> ValidateLevel(const LevelRecord& level, int episode) {
    std::vector<Finding> findings;
    auto fail = [&](const char* rule, std::string message) {
        findings.push_back({episode, level.number, rule, std::move(message)});
    };

    if (level.floors < 1 || level.floors > kMaxFloors)
        fail(Rule::kFloors, "floors is " + std::to_string(level.floors) + "; a level has 1 to 7 floors");
    if (level.width < 1 || level.height < 1)
        fail(Rule::kBoardSize,
             "the board is " + std::to_string(level.width) + " by " + std::to_string(level.height));
    if (level.limittime < 1)
        fail(Rule::kTimeLimit,
             "limittime is " + std::to_string(level.limittime) + "; the time bar needs at least 1 s");

    std::set<std::tuple<int, int, int>> taken;
    for (const auto& tile : level.slots) {
        const auto& p = tile.place;
        if (!taken.insert({p.floor, p.x, p.y}).second)
            fail(Rule::kOnePerPlace, "two tiles at " + PlaceText(p) + "; the game shows only the first");
        if (p.x < 0 || p.x >= level.width || p.y < 0 || p.y >= level.height)
            fail(Rule::kInsideBoard, "tile " + PlaceText(p) + " lies outside the " +
                                         std::to_string(level.width) + " by " + std::to_string(level.height) +
                                         " board");
        if (p.floor < 0 || p.floor >= level.floors)
            fail(Rule::kBelowFloors,
                 "tile " + PlaceText(p) + " is not below floors " + std::to_string(level.floors));
        // In half cells: the camera shows 9 cells around the board's centre, odd floors sit half a cell on.
        const long long shift = p.floor % 2 != 0 ? 1 : 0;
        const long long left = 2LL * p.x + shift, bottom = 2LL * p.y + shift;
        if (left < level.width - kCameraCells || left + 2 > level.width + kCameraCells)
            fail(Rule::kCameraFit,
                 "tile " + PlaceText(p) + " lies beyond the 9 cells the camera shows across");
        if (bottom < level.height - kCameraCells || bottom + 2 > level.height + kCameraCells)
            fail(Rule::kCameraFit,
                 "tile " + PlaceText(p) + " lies beyond the 9 cells the camera shows up and down");
    }

    auto tiles = FieldTiles(level);
    if (tiles.empty() || tiles.size() % 3 != 0)
        fail(Rule::kTileCount,
             std::to_string(tiles.size()) + " tiles; the count must be a positive multiple of three");

    // Fixed colours in threes keep the deal in threes too: the deal hands out whole groups of three.
    std::map<int, int> fixedCounts;
    for (const auto& tile : tiles) {
        if (tile.color_id == 0) continue;
        if (tile.color_id < 0 || tile.color_id > kPaletteSize)
            fail(Rule::kColour, "tile " + PlaceText(tile.place) + " has color_id " +
                                    std::to_string(tile.color_id) +
                                    "; fixed colours are 1 to 20 (0 deals one)");
        ++fixedCounts[tile.color_id];
    }
    for (auto [colour, count] : fixedCounts)
        if (count % 3 != 0)
            fail(Rule::kFixedColourCount, "color_id " + std::to_string(colour) + " is fixed on " +
                                              std::to_string(count) + " tiles; fixed colours come in threes");
    return findings;
}

EpisodeLevels ValidateEpisode(const std::string& text, int episode, std::optional<int> listedVersion,
                              std::vector<Finding>& findings) {
    EpisodeLevels result{episode, {}};
    auto fail = [&](int level, const char* rule, std::string message) {
        findings.push_back({episode, level, rule, std::move(message)});
    };
    bool compressed = false;
    try {
        compressed = Tarsel::Compress::CompressionHelper::UnzipString(text).has_value();
    } catch (const Tarsel::Compress::UnzipError&) {
        compressed = true;  // Base64, though not a readable compressed text
    }
    if (compressed) {
        fail(0, Rule::kEpisodeFile, "the text is compressed; shipped episodes are plain JSON (see unpack)");
        return result;
    }
    auto reading = ReadEpisodeText(text);
    if (!reading.error.empty()) {
        fail(0, Rule::kEpisodeFile, reading.error);
        return result;
    }
    if (reading.version && listedVersion && *reading.version != *listedVersion)
        fail(0, Rule::kEpisodeVersion,
             "\"version\" is " + std::to_string(*reading.version) + " but ep_version.json lists " +
                 std::to_string(*listedVersion));

    const int first = kLevelsPerEpisode * (episode - 1) + 1;
    std::set<int> numbers;
    int index = 0;
    for (const auto& record : reading.levels) {
        auto level = ReadLevelRecord(record);
        if (!level.level) {
            fail(0, Rule::kReadable, "level record " + std::to_string(index) + ": " + level.error);
            ++index;
            continue;
        }
        int number = level.level->number;
        for (const auto& dropped : level.dropped)
            fail(number, dropped.starts_with("tutorial") ? Rule::kTutorial : Rule::kTileEntry, dropped);
        if (number < first || number >= first + kLevelsPerEpisode)
            fail(number, Rule::kNumbering,
                 "episode " + std::to_string(episode) + " holds levels " + std::to_string(first) + " to " +
                     std::to_string(first + kLevelsPerEpisode - 1));
        else if (!numbers.insert(number).second)
            fail(number, Rule::kNumbering, "the number is used twice; the game keeps the first");
        auto problems = ValidateLevel(*level.level, episode);
        findings.insert(findings.end(), problems.begin(), problems.end());
        result.levels.push_back(std::move(*level.level));
        ++index;
    }
    for (int number = first; number < first + kLevelsPerEpisode; ++number)
        if (!numbers.contains(number))
            fail(number, Rule::kNumbering, "the level is missing from the episode");
    return result;
}

FolderCheck ValidateFolder(const std::filesystem::path& folder) {
    FolderCheck check;
    auto fail = [&](int episode, const char* rule, std::string message) {
        check.findings.push_back({episode, 0, rule, std::move(message)});
    };

    std::map<int, int> listed;
    auto listPath = folder / "ep_version.json";
    if (!std::filesystem::exists(listPath)) {
        fail(0, Rule::kVersionList, "ep_version.json is missing from " + folder.string());
    } else {
        auto list = nlohmann::json::parse(ReadFile(listPath), nullptr, false);
        if (!list.is_object()) {
            fail(0, Rule::kVersionList, "ep_version.json is not a JSON object");
        } else {
            static const std::regex key("ep_([0-9]{4,})");
            for (const auto& [name, value] : list.items()) {
                std::smatch match;
                auto version = ReadInteger(value);
                if (!std::regex_match(name, match, key) || !version)
                    fail(0, Rule::kVersionList,
                         "ep_version.json: entry \"" + name + "\": " + value.dump() +
                             " is not an episode key with an integer version");
                else
                    listed[std::stoi(match[1].str())] = *version;
            }
        }
    }

    std::set<int> present;
    static const std::regex file("ep_([0-9]{4,})\\.json");
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::smatch match;
        std::string name = entry.path().filename().string();
        if (std::regex_match(name, match, file)) present.insert(std::stoi(match[1].str()));
    }
    if (error) fail(0, Rule::kEpisodeFile, "cannot list " + folder.string() + ": " + error.message());
    if (present.empty())
        fail(0, Rule::kEpisodeFile, "no episode files (ep_0001.json …) in " + folder.string());

    int expected = 1;
    for (int episode : present) {
        for (; expected < episode; ++expected)
            fail(expected, Rule::kEpisodeFile,
                 "the episode is missing; the levels after it would be out of reach");
        expected = episode + 1;
        std::optional<int> version;
        if (auto it = listed.find(episode); it != listed.end())
            version = it->second;
        else
            fail(episode, Rule::kVersionList, "ep_version.json does not list the episode");
        check.episodes.push_back(ValidateEpisode(ReadFile(folder / (EpisodeKey(episode) + ".json")), episode,
                                                 version, check.findings));
    }
    for (auto [episode, version] : listed)
        if (!present.contains(episode))
            fail(episode, Rule::kVersionList,
                 "ep_version.json lists version " + std::to_string(version) + " but no file ships with it");
    return check;
}
