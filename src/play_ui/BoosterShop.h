#pragma once
#include <string>
#include <vector>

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

// A rewarded video for a booster, once per level. The booster it shows is the one it grants.
class AdBooster : public Component {
public:
    GameObject* content = nullptr;
    std::vector<GameObject*> boosters;  // one picture per booster, named like its item key
    int index = 0;

    void Claim();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Routine OnClaim();
};
