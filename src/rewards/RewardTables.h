#pragma once
#include <string>

class ProjectParameters;

// The reward tables the game ships with: the daily, hourly and tournament lists, the week's
// bundles and the background unlock levels. The remote "Reward" table may later replace the
// entries of the first three.
namespace RewardTables {

constexpr const char* shippedPath = "JsonData/RewardTables.json";

// Replaces each list the text holds; lists it does not hold, or all of them when the text is not a
// JSON object, stay as they were. Malformed entries are left out.
void Apply(ProjectParameters& parameters, const std::string& text);
// Apply with the shipped file.
void LoadShipped(ProjectParameters& parameters);

}  // namespace RewardTables
