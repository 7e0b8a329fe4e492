#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"

// The screen rectangle that holds the board (a RectTransform on a canvas); the camera is fitted
// so that a 9 × 9 board fills it.
class FieldArea : public Component {
public:
    static Vector2 position;     // anchored position in the canvas
    static Vector2 size;         // width and height
    static Vector2 screen_size;  // the parent's width and height

    // Shown again (the camera fits itself to it).
    Signal<> shown;

    // Re-reads position, size and screen_size from the rectangle.
    void UpdateParameters();

protected:
    void Awake() override;
    void OnEnable() override { shown.Emit(); }
};
