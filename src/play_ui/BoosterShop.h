#pragma once
#include <string>

#include "platform/engine/Button.h"
#include "platform/engine/Text.h"

// Opens the booster store for one booster; locked below its level.
class BoosterShopButton : public Component {
public:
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
