/*
 * Turns JSON text into level records and converts them to the forms the rest of the tool works
 * with. ReadEpisodeText splits an episode into raw JSON levels without checking them,
 * ReadLevelRecord turns one such value into a LevelRecord, and WriteLevelRecord goes the other
 * way. Problems are returned in the result: an error text means the input is unreadable and
 * reading stopped, while a dropped entry means reading went on without that detail. GameProfile
 * carries over every slot, duplicates included, whereas FieldTiles keeps just the first tile at
 * each place.
 */
#include "LevelRecord.h"

#include <charconv>
#include <cstdio>
#include <limits>
#include <set>
#include <tuple>

using nlohmann::json;

std::string PlaceText(const TilePlace& place) {
    return "(" + std::to_string(place.floor) + "," + std::to_string(place.x) + ", " +
           std::to_string(place.y) + ")";
}

// Does all range checking for the integers read here, so a value outside int becomes empty instead
// of being cut down to a wrong number.
std::optional<int> ReadInteger(const json& value) {
    if (value.is_number_integer()) {
        // is_number_integer is also true for unsigned values, and these need their own comparison:
        // 18446744073709551615 read as a long long would turn into -1 and pass the signed range
        // check.
        if (value.is_number_unsigned()) {
            auto n = value.get<unsigned long long>();
            if (n > static_cast<unsigned long long>(std::numeric_limits<int>::max())) return std::nullopt;
            return static_cast<int>(n);
        }
        auto n = value.get<long long>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return std::nullopt;
        return static_cast<int>(n);
    }
    if (!value.is_string()) return std::nullopt;
    const auto& text = value.get_ref<const std::string&>();
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // from_chars takes a leading minus but no plus, so a plus is stepped over first.
    if (begin != end && *begin == '+') ++begin;
    int n = 0;
    auto [stop, error] = std::from_chars(begin, end, n);
    // The whole text must be used up: "12a" stops at the a and is refused, as are "", " 5" and a
    // number too large for int.
    if (error != std::errc{} || stop != end || begin == end) return std::nullopt;
    return n;
}

namespace {

// dump would put quotes around a string, so strings are taken as they are; any other value is
// given as its JSON text, the number 3 as "3".
std::string ValueText(const json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

}  // namespace

LevelReading ReadLevelRecord(const json& record) {
    LevelReading reading;
    if (!record.is_object()) {
        reading.error = "a level record must be a JSON object";
        return reading;
    }
    LevelRecord level;
    // A missing key counts as success and leaves the default in the field. On a bad value the
    // error is set and false stops the chain of calls below, so the first bad key is the one
    // reported.
    auto integer = [&](const char* key, int& field) {
        auto it = record.find(key);
        if (it == record.end()) return true;
        auto n = ReadInteger(*it);
        if (!n) {
            reading.error = std::string("\"") + key + "\" is not an integer: " + it->dump();
            return false;
        }
        field = *n;
        return true;
    };
    if (!integer("number", level.number) || !integer("width", level.width) ||
        !integer("height", level.height) || !integer("floors", level.floors) ||
        !integer("color_count", level.colorCount) || !integer("limittime", level.limittime))
        return reading;

    if (auto it = record.find("tutorial"); it != record.end()) {
        std::string text = ValueText(*it);
        if (!Pellic::Utils::EnumCommon::TryParse(text, true, level.tutorial)) {
            // Set explicitly, so the result does not depend on what a failed parse leaves in the
            // field. An unknown tutorial is noted but does not make the record unreadable.
            level.tutorial = TutorialType::NONE;
            reading.dropped.push_back("tutorial \"" + text + "\" names no tutorial and reads as NONE");
        }
    }

    if (auto it = record.find("slot"); it != record.end()) {
        if (!it->is_array()) {
            reading.error = "\"slot\" is not an array";
            return reading;
        }
        int index = 0;
        for (const auto& entry : *it) {
            if (!entry.is_object()) {
                reading.error = "tile entry " + std::to_string(index) + " is not a JSON object";
                return reading;
            }
            // -1 marks a coordinate that was not given, which is why an entry that really holds -1
            // is treated the same way further down.
            int coordinate[3] = {-1, -1, -1};
            const char* keys[3] = {"x", "y", "f"};
            for (int i = 0; i < 3; ++i) {
                auto found = entry.find(keys[i]);
                if (found == entry.end()) continue;
                auto n = ReadInteger(*found);
                if (!n) {
                    reading.error = "tile entry " + std::to_string(index) + ": \"" + keys[i] +
                                    "\" is not an integer: " + found->dump();
                    return reading;
                }
                coordinate[i] = *n;
            }
            // The keys are read as x, y, f but a place is stored floor first: x 3, y 4, f 2 gives
            // floor 2, x 3, y 4.
            TileRecord tile{{coordinate[2], coordinate[0], coordinate[1]}, 0};
            // Read before the coordinates are judged, so a color_id that is no integer fails the
            // whole record even on an entry that would have been skipped.
            if (auto found = entry.find("color_id"); found != entry.end()) {
                auto n = ReadInteger(*found);
                if (!n) {
                    reading.error = "tile entry " + std::to_string(index) +
                                    ": \"color_id\" is not an integer: " + found->dump();
                    return reading;
                }
                tile.color_id = *n;
            }
            if (coordinate[0] == -1 || coordinate[1] == -1 || coordinate[2] == -1)
                reading.dropped.push_back("tile entry " + std::to_string(index) + " " + entry.dump() +
                                          " lacks one of \"x\", \"y\", \"f\" (or holds -1) and is skipped");
            else
                level.slots.push_back(tile);
            // Skipped entries are counted too, so the number in a message is the entry's position
            // in the "slot" array.
            ++index;
        }
    }
    // The level is handed over only here, so every early return above leaves it empty.
    reading.level = std::move(level);
    return reading;
}

nlohmann::ordered_json WriteLevelRecord(const LevelRecord& level) {
    // Created as an array so that a level without tiles is written as [] and not as null. The
    // ordered type keeps the keys in the order they are listed.
    nlohmann::ordered_json slots = nlohmann::ordered_json::array();
    for (const auto& tile : level.slots)
        slots.push_back(
            {{"x", tile.place.x}, {"y", tile.place.y}, {"f", tile.place.floor}, {"color_id", tile.color_id}});
    return {{"number", level.number},          {"width", level.width},
            {"height", level.height},          {"floors", level.floors},
            {"color_count", level.colorCount}, {"tutorial", Pellic::Utils::EnumName(level.tutorial)},
            {"limittime", level.limittime},    {"slot", std::move(slots)}};
}

LevelProfile GameProfile(const LevelRecord& level) {
    LevelProfile profile;
    profile.level = level.number;
    profile.width = level.width;
    profile.height = level.height;
    profile.floors = level.floors;
    profile.colorCount = level.colorCount;
    profile.tutorial = level.tutorial;
    profile.limittime = level.limittime;
    for (const auto& tile : level.slots) {
        SlotSettings settings(int3(tile.place.floor, tile.place.x, tile.place.y));
        settings.color_id = tile.color_id;
        profile.slots->push_back(std::move(settings));
    }
    return profile;
}

std::vector<TileRecord> FieldTiles(const LevelRecord& level) {
    std::vector<TileRecord> tiles;
    std::set<std::tuple<int, int, int>> taken;
    // insert reports false for a place seen before, so a later tile there is left out even when
    // its color_id differs.
    for (const auto& tile : level.slots)
        if (taken.insert({tile.place.floor, tile.place.x, tile.place.y}).second) tiles.push_back(tile);
    return tiles;
}

EpisodeReading ReadEpisodeText(const std::string& text) {
    EpisodeReading reading;
    // With exceptions switched off, bad text gives a discarded value, which is tested next.
    json document = json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        reading.error = "not valid JSON";
        return reading;
    }
    if (!document.is_object()) {
        reading.error = "not a JSON object";
        return reading;
    }
    // A missing version is allowed and stays empty without an error; one that is present must be
    // an integer.
    if (auto it = document.find("version"); it != document.end()) {
        reading.version = ReadInteger(*it);
        if (!reading.version) {
            reading.error = "\"version\" is not an integer: " + it->dump();
            return reading;
        }
    }
    auto levels = document.find("levels");
    if (levels == document.end() || !levels->is_array()) {
        reading.error = "\"levels\" is missing or not an array";
        return reading;
    }
    // The records can be moved out because the parsed document is local and ends with this call.
    for (auto& level : *levels) reading.levels.push_back(std::move(level));
    return reading;
}

std::string EpisodeKey(int episode) {
    char key[32];
    // Four digits is a minimum: 7 gives ep_0007 and 12345 gives ep_12345. The buffer has room for
    // any int.
    std::snprintf(key, sizeof key, "ep_%04d", episode);
    return key;
}
