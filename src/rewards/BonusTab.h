#pragma once
#include <optional>

#include "platform/engine/Text.h"
#include "platform/engine/World.h"
#include "rewards/MapReward.h"
#include "utils/GameContext.h"

// The reward popup ("Reward"): shows the pending reward and pays it once, or twice after a video.
class BonusTab : public Component {
public:
    explicit BonusTab(const GameContext& game) : game(game) {}
    const GameContext& game;  // the profile and the pages

    static MapReward currentReward;
    Text* rewardCount = nullptr;
    // The popup's item pictures, each named like its inventory key.
    GameObject* items = nullptr;

    static void SetReward(const std::string& id, int count, RewardType type, int level);
    // The same for a reward already paid into the inventory.
    static void SetCreditedReward(const std::string& id, int count, RewardType type, int level);
    void ClaimJust() { Claim(1); }
    void ClaimDouble();
    void Claim(int multify);

protected:
    void OnEnable() override;

private:
    Routine Double();
};

// A chest on the level map that holds a reward from its level on. It sits in the map's rows, on
// the interface, so a tap reaches it through its button. The rows are reused as the list scrolls,
// so a claimed chest is remembered by its level (stored with the player's data) and hidden, not
// destroyed with its row.
class Bonus : public Component {
public:
    explicit Bonus(const GameContext& game) : game(game) {}
    const GameContext& game;  // the profile and the pages

    MapReward reward;
    void OnClick();

    // The chest of the map at a level: every tenth level holds coins, every fiftieth boosters too.
    static std::optional<MapReward> ChestAt(int level);
    static bool IsClaimed(int level);
    static void MarkClaimed(int level);
    static constexpr const char* keyClaimedChests = "pf_map_bonus";

protected:
    void Awake() override;
};
