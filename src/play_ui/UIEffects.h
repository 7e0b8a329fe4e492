#pragma once
#include "platform/engine/Component.h"

// The shared places flying interface effects live under and fly to.
class UIEffects : public Component {
public:
    GameObject* targetCoins = nullptr;
    GameObject* targetBoosters = nullptr;
    static GameObject* uiSlot;
    static GameObject* targetCoin;
    static GameObject* targetBooster;

protected:
    void Awake() override;
};
