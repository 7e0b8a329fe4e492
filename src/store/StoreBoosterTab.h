#pragma once
#include <string>

#include "platform/engine/Component.h"

// The offers of the booster store: each time it shows, only the offer for the booster the player
// asked for (BoosterButton::boosterSelectedId) is shown; with none asked for, the first.
class StoreBoosterTab : public Component {
public:
    // The good of the offer it shows: the booster asked for where it sells it, else its first.
    std::string Shown() const;

protected:
    void OnEnable() override;
};
