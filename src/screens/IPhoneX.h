#pragma once
#include "platform/engine/Component.h"

// Keeps an element at the top of the screen clear of a notch: when the window has a safe-area
// inset, the element moves down by it, at least by margin. Once, however often it is shown.
class IPhoneX : public Component {
public:
    float margin = 50;

protected:
    void OnEnable() override;

private:
    bool applied = false;
};
