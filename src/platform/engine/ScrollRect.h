#pragma once
#include <functional>
#include <vector>

#include "platform/engine/RectTransform.h"
#include "platform/engine/Slider.h"
#include "platform/engine/World.h"

// A view that moves its content with drags, carries on with inertia and springs back at the ends.
// Positions are the content's anchored position, in canvas pixels.
class ScrollRect : public Component, public PointerHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;  // this element when none is set
    bool horizontal = false, vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds of the spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed kept after one second
    Vector2 velocity;
    std::vector<std::function<void(Vector2)>> onValueChanged;
    // A scrollbar that shows the position and moves the content when its value changes.
    void BindScrollbar(Scrollbar* scrollbar, bool horizontalAxis);

    // 0 … 1 per axis: 0 shows the left / bottom end of the content, 1 the right / top end.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 value);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition({normalizedPosition().x, v}); }
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition({v, normalizedPosition().y}); }
    void StopMovement() { velocity = {}; }
    bool dragging() const { return isDragging; }

    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    // The wheel moves the content along the vertical axis (the horizontal when that is the only
    // one), never past its ends.
    void OnScroll(const PointerEvent& e) override;
    bool HandlesDrag() const override { return true; }

protected:
    void Update() override;

private:
    Rect ViewRect() const;
    // How far the content must move to sit within the view after moving it by delta.
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentPosition(Vector2 position);
    void SyncScrollbars();
    Scrollbar* horizontalScrollbar = nullptr;
    Scrollbar* verticalScrollbar = nullptr;
    bool isDragging = false;
    Vector2 pointerStart, contentStart, previousPosition, notifiedPosition;
};
