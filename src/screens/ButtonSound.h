#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"

// On a button: its click asks for the click sound ("UIButton"), which the game's audio plays
// (app/ subscribes it to clicked).
class ButtonSound : public Component {
public:
    // Every click of a button that has one, on whichever page.
    static Signal<> clicked;

    // The button's click handler.
    void OnClick();

protected:
    void Awake() override;
};
