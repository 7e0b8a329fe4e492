#pragma once
#include <functional>
#include <vector>

#include "platform/engine/Image.h"
#include "platform/engine/World.h"

// A tappable element: runs its click handlers when a press is released over it. While pressed it
// shrinks a little; when not interactable it ignores taps and looks faded.
class Button : public Component, public PointerHandler {
public:
    bool interactable = true;
    std::vector<std::function<void()>> onClick;
    float pressedScale = 0.94f;

    void AddListener(std::function<void()> handler) { onClick.push_back(std::move(handler)); }
    void SetInteractable(bool value);
    // What a tap does, for code that presses the button (the built-in player, tests).
    void Click();

    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;
    void OnPointerClick(const PointerEvent&) override;

protected:
    void OnDisable() override;

private:
    void Release();
    bool pressed = false;
    Vector3 restScale = Vector3::one();
};
