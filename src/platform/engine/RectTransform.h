#pragma once
#include "platform/engine/Component.h"

// The place of an interface element inside its parent's rectangle, in canvas pixels (origin at
// the lower left, 1080 × 1920 for the whole canvas). The object's Transform scale and z rotation
// apply around the pivot, so clips can scale a whole panel.
class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};

    // Fills the parent (anchors at the corners, no size change).
    RectTransform& Stretch(float inset = 0);
    RectTransform& Anchor(Vector2 anchor, Vector2 position, Vector2 size);

    // This element's rectangle in its own space (origin at the pivot).
    Rect rect() const;
    // From this element's space to canvas pixels, and back (ignoring rotation for the inverse).
    Vector2 LocalToCanvas(Vector2 local) const;
    Vector2 CanvasToLocal(Vector2 canvas) const;
    // The element's rectangle in canvas pixels, scale included.
    Rect CanvasRect() const;
    // The element as drawn when it is turned: its own rectangle at canvas scale, centred where its
    // centre lands, and the turn in degrees (counter-clockwise) to draw it with. Unturned elements
    // get their CanvasRect and 0.
    Rect CanvasRectTurned(float& degrees) const;
    // The element's visible scale relative to the canvas.
    Vector2 CanvasScale() const;

    RectTransform* parentRect() const;
};
