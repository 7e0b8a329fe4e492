#pragma once
#include <string>

#include "platform/engine/Button.h"
#include "utils/GameContext.h"

// An in-level booster button: starts its booster while the player owns some, else opens the
// booster store.
class BoosterButton : public Component {
public:
    static std::string boosterSelectedId;  // the booster last asked for

    // key: the booster's item key in the item catalogue.
    BoosterButton(const GameContext& game, std::string key, bool isTutorial = false)
        : game(game), boosterItemId(std::move(key)), isTutorial(isTutorial) {}

    const GameContext& game;  // the profile and the pages

    std::string boosterItemId;
    bool isTutorial;
    Button* bnt = nullptr;

    void OnClick();

protected:
    void Awake() override;
};
