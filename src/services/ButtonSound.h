#pragma once
#include "platform/engine/Component.h"

// On a button: its click plays "UIButton".
class ButtonSound : public Component {
public:
    // The button's click handler.
    void OnClick();

protected:
    void Awake() override;
};
