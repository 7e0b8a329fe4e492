#pragma once
#include <memory>

#include "platform/engine/Component.h"

// The pages are laid out on a column of the reference width in the middle of the screen. An
// element stretched across the column (a background, a dimmer) carries this to reach the screen's
// sides too when the screen is wider than the column; it follows every resize.
class ScreenWide : public Component {
public:
    void Fit();

protected:
    void Awake() override;
    void OnEnable() override { Fit(); }
    void OnDestroy() override { *alive = false; }

private:
    // The resize list keeps no owners: its callback asks this first.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
