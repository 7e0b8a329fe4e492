#pragma once
#include <functional>
#include <vector>

#include "platform/engine/Image.h"
#include "platform/engine/World.h"

// A value between min and max set by dragging along the element; the fill and the handle follow.
class Slider : public Component, public PointerHandler {
public:
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    RectTransform* fillRect = nullptr;    // stretched from the left up to the value
    RectTransform* handleRect = nullptr;  // placed at the value
    std::vector<std::function<void(float)>> onValueChanged;

    float value() const { return current; }
    void SetValue(float v);  // calls the handlers when it changes
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;

    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    bool HandlesDrag() const override { return true; }

private:
    void SetFromPointer(Vector2 canvas);
    void Place();
    float current = 0;
};

// A handle of some size moving along a track; value 0 … 1.
class Scrollbar : public Component, public PointerHandler {
public:
    enum class Direction { LeftToRight, BottomToTop };
    Direction direction = Direction::LeftToRight;
    float size = 0.2f;  // the handle's share of the track
    RectTransform* handleRect = nullptr;
    std::vector<std::function<void(float)>> onValueChanged;

    float value() const { return current; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);

    void OnDrag(const PointerEvent& e) override;
    bool HandlesDrag() const override { return true; }

private:
    void Place();
    float current = 0;
};
