#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Picture.h"

// The screen in pixels; set by the backend (the window's drawable size, or 1080 × 1920 headless).
struct Screen {
    static int width, height;
};

// Draws a sprite in the world, centred on its object, size = sprite pixels / pixelsPerUnit × scale.
class SpriteRenderer : public Component {
public:
    SpritePtr sprite;
    Color color = Color::white();
    int sortingOrder = 0;
    // A size in world units that replaces the sprite's own (0 keeps the sprite's).
    Vector2 size;

    Vector2 WorldSize() const;
};

// An orthographic camera looking at the world; the first one made is Camera::main.
class Camera : public Component {
public:
    static Camera* main;
    float orthographicSize = 5;  // half the visible height in world units
    Color backgroundColor = Color::Hex(0x203040);

    float aspect() const { return static_cast<float>(Screen::width) / static_cast<float>(Screen::height); }
    Vector3 ScreenToWorldPoint(Vector2 screen) const;  // screen pixels, origin at the lower left
    Vector2 WorldToScreenPoint(Vector3 world) const;

protected:
    void Awake() override;
    void OnDestroy() override;
};

// A rectangle that catches pointer presses on world objects.
class BoxCollider2D : public Component {
public:
    Vector2 size{1, 1};  // in the object's local units
    Vector2 offset;
    bool Contains(Vector3 worldPoint) const;
};

struct PointerEvent {
    Vector2 position;       // screen pixels, origin at the lower left
    Vector2 pressPosition;  // where the press began
    Vector2 delta;          // movement since the last event
    GameObject* pressed = nullptr;
};

// Implemented by components that want pointer input on their object (an interface element that
// is a raycast target, or a world object with a BoxCollider2D).
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
    // Drags go to the nearest handler up the tree that takes them (a scroll view, a slider).
    virtual bool HandlesDrag() const { return false; }
};
