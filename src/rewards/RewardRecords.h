#pragma once
#include <string>
#include <vector>

// An amount of one inventory item ("coins", "redo", "hint", "shuffle", a pre-level booster key).
struct PieceReward {
    std::string id;
    int count = 0;
    bool operator==(const PieceReward&) const = default;
};

// Several pieces given together (one day of the weekly calendar).
struct BundleReward {
    std::vector<PieceReward> bundle;
};
