#include "play_ui/UIEffects.h"

#include "platform/engine/Engine.h"

GameObject* UIEffects::uiSlot = nullptr;
GameObject* UIEffects::targetCoin = nullptr;
GameObject* UIEffects::targetBooster = nullptr;

namespace {
const bool registered =
    (Engine::OnReset([] { UIEffects::uiSlot = UIEffects::targetCoin = UIEffects::targetBooster = nullptr; }),
     true);
}

void UIEffects::Awake() {
    uiSlot = gameObject;
    targetCoin = targetCoins;
    targetBooster = targetBoosters;
}
