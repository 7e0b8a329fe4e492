#pragma once
#include "platform/engine/Clip.h"
#include "platform/engine/Component.h"
#include "platform/engine/DrawList.h"
#include "platform/engine/RectTransform.h"

// The root of an interface tree, drawn over the world at the reference resolution.
class Canvas : public Component {
public:
    static constexpr float referenceWidth = 1080, referenceHeight = 1920;
    // The canvas a window shows, in canvas pixels: the portrait reference for a window taller than
    // wide (bars fill the rest), and for a wider one the reference height with the window's shape,
    // so the screen grows at the sides.
    static Vector2 SizeFor(int windowWidth, int windowHeight);
    int sortingOrder = 0;
    bool behindWorld = false;  // drawn before the world (full-screen backgrounds)
};

// Fades a whole branch and can take it out of pointer input.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool blocksRaycasts = true;
};

// Clips the drawing and the pointer input of its descendants to its rectangle.
class RectMask2D : public Component {};

// Something drawn on a canvas.
class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;
    // Adds this element's drawing; alpha is the product of the groups above it.
    virtual void Draw(DrawList& out, float alpha, const std::optional<Rect>& clip) const = 0;
    RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }
};

// A clip track fading the branch's CanvasGroup (added when missing).
ClipTrack AlphaTrack(std::string path, std::vector<Keyframe> keys);

// The interface element under a canvas point, topmost first; nullptr when there is none.
GameObject* RaycastInterface(Vector2 point);
