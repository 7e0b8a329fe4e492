#pragma once
#include <string>

#include "platform/engine/Component.h"

// Puts the stored number under key (0 when none) into the slider on the same object whenever it
// is shown.
class SliderValueFromMemory : public Component {
public:
    std::string key;

protected:
    void OnEnable() override;
};
