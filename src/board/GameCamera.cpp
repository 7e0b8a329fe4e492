#include "board/GameCamera.h"

#include <algorithm>

#include "board/FieldArea.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Tween.h"
#include "platform/engine/World.h"
#include "utils/ProjectParameters.h"

Camera* GameCamera::cam = nullptr;

namespace {
const bool registered = (Engine::OnReset([] { GameCamera::cam = nullptr; }), true);
}

GameCamera::GameCamera(FieldArea& area)
    : area(area), areaShown(area.shown.Subscribe([this] { OnScreenResize(); })) {}

void GameCamera::Awake() {
    cam = GetComponent<Camera>();
    OnScreenResize();
}

void GameCamera::OnDestroy() {
    if (cam == GetComponent<Camera>()) cam = nullptr;
}

Vector3 GameCamera::Fit() {
    area.UpdateParameters();
    const float offset = ProjectParameters::main->slot_offset;
    const Vector2 area = FieldArea::size, screen = FieldArea::screen_size, at = FieldArea::position;
    if (area.x <= 0 || area.y <= 0 || screen.x <= 0 || screen.y <= 0) return transform().localPosition;
    // The area's page is as tall as the camera's view and drawn at its scale; it may be narrower
    // (the page column of a landscape window), so widths are measured in the page's pixels.
    float size = std::max(offset * base_field_width * 0.5f * screen.y / area.x,
                          offset * base_field_height * (screen.y / area.y) * 0.5f);
    if (cam) cam->orthographicSize = size;
    Vector3 position{-2 * at.x / screen.y * size, -2 * at.y / screen.y * size, -10};
    transform().localPosition = position;
    return position;
}

void GameCamera::OnScreenResize() {
    cameraOrigin = Fit();
}

void GameCamera::ShowField() {
    if (playing) return;
    playing = true;
    Fit();
}

void GameCamera::ShakeCamera() {
    TweenPtr shake = DOShakePosition(transform(), 0.1f, 0.2f, 10);
    shake->OnComplete([this] { transform().localPosition = cameraOrigin; });
}
