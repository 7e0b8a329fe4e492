#include "platform/engine/World.h"

#include <cmath>

#include "platform/engine/Engine.h"

int Screen::width = 1080;
int Screen::height = 1920;
Camera* Camera::main = nullptr;

namespace {
const bool registered = (Engine::OnReset([] {
                             Camera::main = nullptr;
                             Screen::width = 1080;
                             Screen::height = 1920;
                         }),
                         true);
}

Vector2 SpriteRenderer::WorldSize() const {
    Vector3 scale = transform().lossyScale();
    Vector2 base = size;
    if (base.x == 0 && base.y == 0 && sprite)
        base = {static_cast<float>(sprite->width()) / sprite->pixelsPerUnit,
                static_cast<float>(sprite->height()) / sprite->pixelsPerUnit};
    return {base.x * std::fabs(scale.x), base.y * std::fabs(scale.y)};
}

void Camera::Awake() {
    if (!main) main = this;
}

void Camera::OnDestroy() {
    if (main == this) main = nullptr;
}

Vector3 Camera::ScreenToWorldPoint(Vector2 screen) const {
    float unitsPerPixel = 2 * orthographicSize / static_cast<float>(Screen::height);
    Vector3 c = transform().position();
    return {c.x + (screen.x - Screen::width / 2.f) * unitsPerPixel,
            c.y + (screen.y - Screen::height / 2.f) * unitsPerPixel, 0};
}

Vector2 Camera::WorldToScreenPoint(Vector3 world) const {
    float pixelsPerUnit = static_cast<float>(Screen::height) / (2 * orthographicSize);
    Vector3 c = transform().position();
    return {Screen::width / 2.f + (world.x - c.x) * pixelsPerUnit,
            Screen::height / 2.f + (world.y - c.y) * pixelsPerUnit};
}

bool BoxCollider2D::Contains(Vector3 worldPoint) const {
    Vector3 local = transform().InverseTransformPoint(worldPoint);
    return std::fabs(local.x - offset.x) <= size.x / 2 && std::fabs(local.y - offset.y) <= size.y / 2;
}
