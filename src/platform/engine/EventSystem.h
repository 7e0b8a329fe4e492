#pragma once
#include <functional>
#include <vector>

#include "platform/engine/World.h"

// Routes pointer input to the topmost target under the pointer: interface elements first, then
// world objects with colliders. Objects on the layer "Ignore Raycast" are passed over. The
// backend (or a test) feeds it presses, moves and releases in screen pixels.
class EventSystem {
public:
    static void PointerDown(Vector2 screen);
    static void PointerMove(Vector2 screen);
    static void PointerUp(Vector2 screen);
    static void Tap(Vector2 screen) {
        PointerDown(screen);
        PointerUp(screen);
    }
    // The mouse wheel turned by steps (positive away from the player) with the pointer at screen.
    static void Scroll(Vector2 screen, float steps);
    // Canvas pixels one wheel step scrolls.
    static constexpr float scrollStep = 120;
    // The back key (Escape on the desktop): handlers run newest first until one returns true.
    static void BackKey();
    static void AddBackHandler(std::function<bool()> handler);
    // A character typed on the keyboard (a Unicode code point), or erase for backspace: handlers
    // run newest first until one takes it.
    static constexpr char32_t erase = U'\b';
    static void Type(char32_t character);
    static void AddTypingHandler(std::function<bool(char32_t)> handler);

    static Vector2 pointerPosition;
    static bool pointerPressed;
    // Movement in screen pixels after which a press becomes a drag and no longer clicks.
    static float dragThreshold;

    // The interface element under a screen point, if any.
    static GameObject* InterfaceHit(Vector2 screen);
    // The world object with a collider under a screen point, topmost sorting order first.
    static GameObject* WorldHit(Vector2 screen);
    static GameObject* Raycast(Vector2 screen);

    static void Reset();
    // Called by the engine when an object is removed, so no press refers to it any more.
    static void Forget(const GameObject* object);

private:
    static GameObject* pressed;
    static GameObject* dragging;
    static Vector2 pressPosition;
    static Vector2 lastDelta;
    static std::vector<std::function<bool()>> backHandlers;
    static std::vector<std::function<bool(char32_t)>> typingHandlers;
};

// The pointer handlers of the first object, from this one up, that has any (that take drags,
// when asked). Like the engines we follow, every handler on that object hears the event.
std::vector<PointerHandler*> FindHandlers(GameObject* object, bool forDrag = false);
