#pragma once
#include "platform/engine/Math.h"

class Engine;

// One thing the player did, as the window reports it. Pointer places are window pixels from the
// window's top left corner.
struct PlayerInput {
    enum class Kind { Press, Move, Release, Wheel, Back, Text, Resize, Pause };
    Kind kind = Kind::Press;
    int x = 0, y = 0;  // the pointer (Press, Move, Release, Wheel); the window's new size (Resize)
    int amount = 0;    // Wheel: steps, positive away from the player; Pause: 1 away, 0 back;
                       // Text: the character typed (a Unicode code point), EventSystem::erase for backspace
    bool operator==(const PlayerInput&) const = default;
};

// Hands the player's input to the engine. The window shows the whole canvas scaled to fit, with
// bars on two sides; a place in the window is found on the canvas the same way. A resize gives
// the screen the canvas of the window's new shape (Canvas::SizeFor).
class InputRouter {
public:
    InputRouter(int width, int height) : width(width), height(height) {}

    void Apply(const PlayerInput& input, Engine& engine);
    // Window pixels to canvas pixels (origin at the lower left), and back.
    Vector2 ToCanvas(int x, int y) const;
    Vector2 ToWindow(Vector2 point) const;

private:
    float Scale() const;
    int width, height;
};
