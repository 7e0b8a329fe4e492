#pragma once
#include "platform/engine/Component.h"

// Keeps an element at the top of the screen clear of a notch: when the window has a safe-area
// inset, the element moves down by it, at least by margin. Once, however often it is shown.
class IPhoneX : public Component {
public:
    // How the element makes room: it moves down whole, or it gives up the top of its rectangle and
    // keeps its bottom where it is (the window of a scrolling page, which ends on the tab bar).
    enum class Fit { Move, Shrink };

    explicit IPhoneX(Fit fit = Fit::Move) : fit(fit) {}

    float margin = 50;
    const Fit fit;

protected:
    void OnEnable() override;

private:
    bool applied = false;
};
