/*
 * Turns pointer input into a clamped value and moves the fill and handle to match by rewriting
 * their anchors. Both controls run every change through SetValueWithoutNotify, which stores the
 * value and calls Place; SetValue adds the handlers, and only when the stored value really
 * differs. A slider jumps to the pointer's position, while a scrollbar moves by the drag's delta.
 */
#include "platform/engine/Slider.h"

#include <algorithm>
#include <cmath>

// An empty range gives 0 instead of dividing by zero.
float Slider::normalizedValue() const {
    return maxValue > minValue ? (current - minValue) / (maxValue - minValue) : 0;
}

void Slider::SetValueWithoutNotify(float v) {
    // std::clamp needs its bounds in order, hence the min and max of the two.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) v = std::round(v);
    current = v;
    Place();
}

void Slider::SetValue(float v) {
    float before = current;
    SetValueWithoutNotify(v);
    if (current != before)
        for (auto& h : onValueChanged) h(current);
}

void Slider::Place() {
    float n = normalizedValue();
    if (fillRect) {
        fillRect->anchorMin = {0, 0};
        fillRect->anchorMax = {n, 1};
        fillRect->sizeDelta = {0, 0};
        fillRect->anchoredPosition = {};
    }
    if (handleRect) {
        handleRect->anchorMin = {n, 0};
        handleRect->anchorMax = {n, 1};
        handleRect->anchoredPosition = {};
    }
}

void Slider::SetFromPointer(Vector2 canvas) {
    auto* rt = GetComponent<RectTransform>();
    if (!rt || !interactable) return;
    Rect r = rt->CanvasRect();
    if (r.width <= 0) return;
    SetValue(minValue + (maxValue - minValue) * std::clamp((canvas.x - r.x) / r.width, 0.f, 1.f));
}

void Slider::OnPointerDown(const PointerEvent& e) {
    SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
    SetFromPointer(e.position);
}

void Scrollbar::SetValueWithoutNotify(float v) {
    current = std::clamp(v, 0.f, 1.f);
    Place();
}

void Scrollbar::SetValue(float v) {
    float before = current;
    SetValueWithoutNotify(v);
    if (current != before)
        for (auto& h : onValueChanged) h(current);
}

void Scrollbar::Place() {
    if (!handleRect) return;
    // With size 0.2 and value 0.5 the handle spans 0.4 to 0.6; at value 1 it ends exactly at 1.
    float s = std::clamp(size, 0.f, 1.f), start = (1 - s) * current;
    if (direction == Direction::LeftToRight) {
        handleRect->anchorMin = {start, 0};
        handleRect->anchorMax = {start + s, 1};
    } else {
        handleRect->anchorMin = {0, start};
        handleRect->anchorMax = {1, start + s};
    }
    handleRect->sizeDelta = {};
    handleRect->anchoredPosition = {};
}

void Scrollbar::OnDrag(const PointerEvent& e) {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    Rect r = rt->CanvasRect();
    // Only the part the handle leaves free counts: a 200 wide bar with size 0.2 has 160 to travel,
    // so a drag of 16 adds 0.1.
    float track = (direction == Direction::LeftToRight ? r.width : r.height) * (1 - size);
    if (track <= 0) return;
    float d = direction == Direction::LeftToRight ? e.delta.x : e.delta.y;
    SetValue(current + d / track);
}
