#pragma once
#include <string>

#include "utils/EnumCommon.h"

enum class RewardType { Daily = 0, Free = 1, Level = 2, Tournament = 3 };

// A reward waiting to be claimed: so many of an inventory item, from a source of some type.
struct MapReward {
    int level = 1;
    std::string itemid;
    int count = 0;
    RewardType type = RewardType::Daily;
    // Already in the player's inventory: the popup shows it, and a claim pays only what a doubling
    // adds. The timed bonuses pay this way, so closing their popup loses nothing.
    bool credited = false;
};
