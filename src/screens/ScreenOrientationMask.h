#pragma once
#include <memory>

#include "platform/engine/Component.h"

// Shows its children only while the screen's shape matches: portrait (taller than wide) or
// landscape (wider than tall). Looks again whenever the screen is resized.
class ScreenOrientationMask : public Component {
public:
    enum class ScreenOrientation { Portrait = 0, Landscape = 1 };
    ScreenOrientation screenOrientation = ScreenOrientation::Portrait;

    void UpdateContent();

protected:
    void Awake() override;
    void OnEnable() override { UpdateContent(); }
    void OnDestroy() override { *alive = false; }

private:
    // The resize list keeps no owners: its callback asks this first.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
