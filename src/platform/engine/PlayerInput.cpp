#include "platform/engine/PlayerInput.h"

#include <algorithm>

#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EventSystem.h"

float InputRouter::Scale() const {
    return std::min(static_cast<float>(width) / Canvas::referenceWidth,
                    static_cast<float>(height) / Canvas::referenceHeight);
}

Vector2 InputRouter::ToCanvas(int x, int y) const {
    float scale = Scale();
    float left = (static_cast<float>(width) - Canvas::referenceWidth * scale) / 2;
    float top = (static_cast<float>(height) - Canvas::referenceHeight * scale) / 2;
    // The centre of the pixel, so a round trip through ToWindow lands on the same pixel.
    return {(static_cast<float>(x) + 0.5f - left) / scale,
            Canvas::referenceHeight - (static_cast<float>(y) + 0.5f - top) / scale};
}

Vector2 InputRouter::ToWindow(Vector2 canvas) const {
    float scale = Scale();
    float left = (static_cast<float>(width) - Canvas::referenceWidth * scale) / 2;
    float top = (static_cast<float>(height) - Canvas::referenceHeight * scale) / 2;
    return {left + canvas.x * scale, top + (Canvas::referenceHeight - canvas.y) * scale};
}

void InputRouter::Apply(const PlayerInput& input, Engine& engine) {
    using Kind = PlayerInput::Kind;
    switch (input.kind) {
        case Kind::Press:
            EventSystem::PointerDown(ToCanvas(input.x, input.y));
            break;
        case Kind::Move:
            EventSystem::PointerMove(ToCanvas(input.x, input.y));
            break;
        case Kind::Release:
            EventSystem::PointerUp(ToCanvas(input.x, input.y));
            break;
        case Kind::Wheel:
            EventSystem::Scroll(ToCanvas(input.x, input.y), static_cast<float>(input.amount));
            break;
        case Kind::Back:
            EventSystem::BackKey();
            break;
        case Kind::Text:
            EventSystem::Type(static_cast<char32_t>(input.amount));
            break;
        case Kind::Resize:
            width = std::max(1, input.x);
            height = std::max(1, input.y);
            break;
        case Kind::Pause:
            engine.SetApplicationPause(input.amount != 0);
            break;
    }
}
