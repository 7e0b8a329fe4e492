#pragma once
#include "platform/engine/Component.h"

// The offers of the booster store: each time it shows, only the offer for the booster the player
// asked for (BoosterButton::boosterSelectedId) is shown; with none asked for, the first.
class StoreBoosterTab : public Component {
protected:
    void OnEnable() override;
};
