#include "board/FieldArea.h"

#include "board/GameCamera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/World.h"

FieldArea* FieldArea::main = nullptr;
Vector2 FieldArea::position;
Vector2 FieldArea::size;
Vector2 FieldArea::screen_size;

namespace {
const bool registered = (Engine::OnReset([] {
                             FieldArea::main = nullptr;
                             FieldArea::position = FieldArea::size = FieldArea::screen_size = {};
                         }),
                         true);
}

void FieldArea::Awake() {
    main = this;
    // The image only marks the area while the screen is laid out.
    if (auto* image = GetComponent<Image>()) image->SetEnabled(false);
}

void FieldArea::OnEnable() {
    main = this;
    if (GameCamera::main) GameCamera::main->OnScreenResize();
}

void FieldArea::OnDestroy() {
    if (main == this) main = nullptr;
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
