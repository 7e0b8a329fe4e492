#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "utils/GameContext.h"

// Shows its children only while the player's count of an item compares with a value as asked
// (no profile counts as 0). Looks again whenever inventory counts change.
class ItemMask : public Component {
public:
    // Compares the context's profile's count (0 without a profile).
    explicit ItemMask(const GameContext& game) : game(game) {}
    const GameContext& game;

    enum class ComparisonOperator {
        Less = 0,
        Greater = 1,
        Equal = 2,
        EqualLess = 3,
        EqualGreater = 4,
        NotEqual = 5
    };

    std::string itemID;
    ComparisonOperator mustBe = ComparisonOperator::Greater;
    int value = 0;

    void Refresh();
    void SetVisible(bool visible);
    static bool Compare(int count, ComparisonOperator mustBe, int value);

protected:
    void Awake() override;
    void OnEnable() override { Refresh(); }
    void Start() override { Refresh(); }  // after the first frame's changes
    void OnDestroy() override;
};
