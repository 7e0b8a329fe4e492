#include "decoration/DecorationCamera.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/World.h"

void DecorationCamera::Awake() {
    targetCamera = GetComponent<Camera>();
    SetMapFromRenderer();
}

void DecorationCamera::Start() {
    UpdateParameters();
    screenSize = ViewSize();
}

void DecorationCamera::Update() {
    // A resize of the window (or of the page holding the view) sizes the camera again.
    if (Vector2 now = ViewSize(); now.x != screenSize.x || now.y != screenSize.y) {
        UpdateParameters();
        screenSize = now;
    }
}

Vector2 DecorationCamera::ViewSize() const {
    if (!targetCamera) return {static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
    Rect view = targetCamera->ViewRect();
    return {view.width, view.height};
}

void DecorationCamera::SetSize(float size) {
    if (targetCamera) targetCamera->orthographicSize = size;
    Engine::RequestRedraw();
}

void DecorationCamera::SetMapFromRenderer() {
    if (!mapRenderer) return;
    Vector3 c = mapRenderer->transform().position();
    Vector2 e = mapRenderer->WorldSize() / 2;
    SetMap(c.x - e.x, c.x + e.x, c.y - e.y, c.y + e.y);
}

void DecorationCamera::SetMap(float minX, float maxX, float minY, float maxY) {
    mapMinX = minX;
    mapMaxX = maxX;
    mapMinY = minY;
    mapMaxY = maxY;
}

float DecorationCamera::GetTargetSize() const {
    Vector2 view = ViewSize();
    if (view.x <= 0) return base_field_width * targetSizeMultiple;
    return base_field_width * targetSizeMultiple * view.y / view.x;
}

void DecorationCamera::UpdateParameters() {
    float s = GetTargetSize();
    cameraDefaultSize = s;
    SetSize(s);
    // Against the fixed floor and ceiling, not the last limits: after a resize the limits follow
    // the new view both ways.
    minCamSize = std::clamp(s - camSizeGap, MinCamSizeFloor, MaxCamSizeCeiling);
    maxCamSize = std::clamp(s + camSizeGap, minCamSize, MaxCamSizeCeiling);
    transform().localPosition = {0, 0, -10};
}

Vector3 DecorationCamera::ClampCamera(Vector3 p) const {
    if (!targetCamera) return p;
    const float z = targetCamera->orthographicSize, a = targetCamera->aspect();
    auto clampAxis = [](float v, float lo, float hi) {
        // A map smaller than the view is centred in it, not pushed against one edge.
        if (lo > hi) return (lo + hi) / 2;
        return std::clamp(v, lo, hi);
    };
    p.x = clampAxis(p.x, mapMinX + z * a, mapMaxX - z * a);
    p.y = clampAxis(p.y, mapMinY + z, mapMaxY - z);
    return p;
}

Routine DecorationCamera::SetZoom(ZoomType zoomType, float duration) {
    const float to = zoomType == ZoomType::In ? minCamSize : maxCamSize;
    const float from = targetCamera ? targetCamera->orthographicSize : to;
    TweenPtr zoom = Tweens::Float(
        from, to, duration,
        [this](float size) {
            SetSize(size);
            transform().localPosition = ClampCamera(transform().localPosition);
        },
        gameObject);
    zoom->SetEase(Ease::InOutSine);
    co_await zoom->WaitForCompletion();
}

void DecorationCamera::Zoom(float increment) {
    if (!targetCamera) return;
    SetSize(std::clamp(targetCamera->orthographicSize - increment, minCamSize, maxCamSize));
    transform().localPosition = ClampCamera(transform().localPosition);
}

void DecorationCamera::MoveToTarget(Vector3 targetPosition, std::function<void()> complete) {
    underInertia = false;
    inertiaTime = 0;
    inertiaVelocity = {};
    moveComplete = std::move(complete);
    moveTargetPosition = ClampCamera(targetPosition);
    if (moveSequence) moveSequence->Kill();
    auto sequence = Sequence::Create(gameObject);
    auto move = std::make_shared<ValueTween<Vector3>>([this] { return transform().localPosition; },
                                                      [this](Vector3 v) { transform().localPosition = v; },
                                                      moveTargetPosition, moveSpeed);
    move->SetEase(Ease::InOutCubic);
    auto size = std::make_shared<ValueTween<float>>(
        [this] { return targetCamera ? targetCamera->orthographicSize : cameraDefaultSize; },
        [this](float v) { SetSize(v); }, cameraDefaultSize, moveSpeed);
    size->SetEase(Ease::InOutCubic);
    sequence->Append(move).Join(size).OnComplete([this] {
        if (moveComplete) moveComplete();
    });
    moveSequence = sequence;
}

void DecorationCamera::MoveToArea(Vector3 targetPosition) {
    ResetInertia();
    transform().localPosition = ClampCamera(targetPosition);
    Engine::RequestRedraw();
}
