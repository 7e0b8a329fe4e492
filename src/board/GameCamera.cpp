#include "board/GameCamera.h"

#include <algorithm>

#include "board/FieldArea.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Tween.h"
#include "platform/engine/World.h"
#include "screens/UIAssistant.h"
#include "utils/ProjectParameters.h"

GameCamera* GameCamera::main = nullptr;
Camera* GameCamera::cam = nullptr;

namespace {
const bool registered = (Engine::OnReset([] {
                             GameCamera::main = nullptr;
                             GameCamera::cam = nullptr;
                         }),
                         true);
}

void GameCamera::Awake() {
    main = this;
    cam = GetComponent<Camera>();
    UIAssistant::onScreenResize.push_back([] {
        if (main) main->OnScreenResize();
    });
    OnScreenResize();
}

void GameCamera::OnDestroy() {
    if (main == this) main = nullptr;
    if (cam == GetComponent<Camera>()) cam = nullptr;
}

Vector3 GameCamera::Fit() {
    FieldArea::main->UpdateParameters();
    const float offset = ProjectParameters::main->slot_offset;
    const float width = static_cast<float>(Screen::width), height = static_cast<float>(Screen::height);
    const Vector2 area = FieldArea::size, screen = FieldArea::screen_size, at = FieldArea::position;
    if (area.x <= 0 || area.y <= 0 || screen.x <= 0 || screen.y <= 0) return transform().localPosition;
    float size = std::max(offset * base_field_width * (screen.x / area.x) * 0.5f * height / width,
                          offset * base_field_height * (screen.y / area.y) * 0.5f);
    if (cam) cam->orthographicSize = size;
    Vector3 position{-2 * at.x / screen.x * size * width / height, -2 * at.y / screen.y * size, -10};
    transform().localPosition = position;
    return position;
}

void GameCamera::OnScreenResize() {
    if (!FieldArea::main) return;
    StopAllRoutines();
    cameraOrigin = Fit();
}

void GameCamera::ShowField() {
    StartRoutine(ShowFieldRoutine());
}

Routine GameCamera::ShowFieldRoutine() {
    if (playing) co_return;
    playing = true;
    while (!FieldArea::main) co_await NextFrame();
    Fit();
}

void GameCamera::ShakeCamera() {
    TweenPtr shake = DOShakePosition(transform(), 0.1f, 0.2f, 10);
    shake->OnComplete([this] { transform().localPosition = cameraOrigin; });
}
