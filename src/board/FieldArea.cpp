#include "board/FieldArea.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/World.h"

Vector2 FieldArea::position;
Vector2 FieldArea::size;
Vector2 FieldArea::screen_size;

namespace {
const bool registered =
    (Engine::OnReset([] { FieldArea::position = FieldArea::size = FieldArea::screen_size = {}; }), true);
}

void FieldArea::Awake() {
    // The image only marks the area while the screen is laid out.
    if (auto* image = GetComponent<Image>()) image->SetEnabled(false);
}

void FieldArea::UpdateParameters() {
    auto* rect = GetComponent<RectTransform>();
    if (!rect) return;
    position = rect->anchoredPosition;
    Rect own = rect->rect();
    size = {own.width, own.height};
    if (RectTransform* parent = rect->parentRect()) {
        Rect outer = parent->rect();
        screen_size = {outer.width, outer.height};
    } else {
        screen_size = {static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
    }
}
