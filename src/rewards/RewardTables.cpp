#include "rewards/RewardTables.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Resources.h"
#include "profile/UserProfileUtils.h"
#include "utils/ProjectParameters.h"

using nlohmann::json;

namespace RewardTables {
namespace {

// {"id": key, "num": count}, the form of the remote table too.
std::optional<PieceReward> Piece(const json& entry) {
    if (!entry.is_object()) return std::nullopt;
    auto id = entry.find("id");
    auto num = entry.find("num");
    if (id == entry.end() || !id->is_string() || id->get<std::string>().empty() || num == entry.end())
        return std::nullopt;
    auto count = UserProfileUtils::ToInt(*num);
    if (!count) return std::nullopt;
    return PieceReward{id->get<std::string>(), *count};
}

std::vector<PieceReward> Pieces(const json& list) {
    std::vector<PieceReward> pieces;
    for (const json& entry : list)
        if (auto piece = Piece(entry)) pieces.push_back(*piece);
    return pieces;
}

const json* ArrayMember(const json& tables, const char* name) {
    auto it = tables.find(name);
    return it != tables.end() && it->is_array() ? &*it : nullptr;
}

}  // namespace

void Apply(ProjectParameters& parameters, const std::string& text) {
    json tables = json::parse(text, nullptr, false);
    if (!tables.is_object()) return;
    if (const json* list = ArrayMember(tables, "daily")) parameters.dailyRewards = Pieces(*list);
    if (const json* list = ArrayMember(tables, "hourly")) parameters.hourlyRewards = Pieces(*list);
    if (const json* list = ArrayMember(tables, "tournament")) parameters.tournamentRewards = Pieces(*list);
    if (const json* week = ArrayMember(tables, "week")) {
        parameters.weekRewards.clear();
        for (const json& day : *week)
            if (day.is_array()) parameters.weekRewards.push_back({Pieces(day)});
    }
    if (const json* rows = ArrayMember(tables, "background")) {
        parameters.bgRewards.clear();
        for (const json& row : *rows) {
            if (!row.is_object()) continue;
            auto level = row.find("level");
            auto name = row.find("themebg");
            if (level == row.end() || name == row.end() || !name->is_string()) continue;
            if (auto number = UserProfileUtils::ToInt(*level))
                parameters.bgRewards.push_back({*number, name->get<std::string>()});
        }
    }
}

void LoadShipped(ProjectParameters& parameters) {
    if (auto text = Resources::LoadText(shippedPath)) Apply(parameters, *text);
}

}  // namespace RewardTables
