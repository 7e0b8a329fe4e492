#pragma once
#include <string>

#include "platform/engine/Button.h"
#include "platform/engine/Text.h"
#include "utils/GameContext.h"

// Opens the booster store for one booster; locked below its level.
class BoosterShopButton : public Component {
public:
    explicit BoosterShopButton(const GameContext& game) : game(game) {}
    const GameContext& game;  // the profile and the pages
    std::string boosterItemId;
    int limit_level = 0;
    GameObject* active = nullptr;
    GameObject* inactive = nullptr;
    Text* txtLimitLevel = nullptr;
    Button* button = nullptr;

    void OnClick();

protected:
    void Awake() override;
    void OnEnable() override;
};
