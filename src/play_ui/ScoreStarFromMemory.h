#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "utils/GameContext.h"

// The stars a player has earned on a level, as the level map shows them.
class ScoreStarFromMemory : public Component {
public:
    explicit ScoreStarFromMemory(const GameContext& game) : game(game) {}
    const GameContext& game;  // the profile

    std::vector<GameObject*> Stars;
    int level = 0;

    // Shows as many of Stars as the player's stored stars for level.
    void Refresh();
    int HowManyStars() const;
};
