#pragma once
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Tween.h"

class Camera;
class SpriteRenderer;

// The room's own orthographic camera. A fixed width of the room fills the view's width whatever
// its aspect; zooms stay within limits derived from that size, and the view stays inside the
// room's map (centred on it where the map is smaller than the view).
class DecorationCamera : public Component {
public:
    enum class ZoomType { Off = 0, In = 1, Out = 2 };

    // The closest and the widest a zoom may ever go, whatever the view's size.
    static constexpr float MinCamSizeFloor = 3, MaxCamSizeCeiling = 20;
    static constexpr float LongClickDistance = 0.005f;

    Camera* targetCamera = nullptr;
    float base_field_width = 10.8f;
    Vector2 screenSize;  // the view's size in pixels when the limits were last set
    SpriteRenderer* mapRenderer = nullptr;
    float mapMinX = 0, mapMaxX = 0, mapMinY = 0, mapMaxY = 0;
    float minCamSize = 3, maxCamSize = 20, camSizeGap = 5;
    float cameraDefaultSize = 0;
    float targetSizeMultiple = 0.45f;
    std::function<void()> moveComplete;
    float moveSpeed = 1;
    Vector3 moveTargetPosition;
    TweenPtr moveSequence;
    // Dragging with inertia: kept for a drag of the room, which nothing drives yet.
    bool isTouchDown = false;
    Vector3 dragOrigin, inertiaVelocity;
    bool underInertia = false;
    float inertiaTime = 0, inertiaSmoothTime = 1, zoomMultiple = 0.01f;

    // Zooms to minCamSize (In) or maxCamSize (otherwise) in duration seconds; ends with the zoom.
    Routine SetZoom(ZoomType zoomType, float duration);
    void Zoom(float increment);
    // A smooth move to a point (kept inside the map) with a return to the default size.
    void MoveToTarget(Vector3 targetPosition, std::function<void()> complete);
    void MoveToArea(Vector3 targetPosition);
    Vector3 ClampCamera(Vector3 targetPosition) const;
    // Sizes the camera and its limits for the view and puts it at the room's middle.
    void UpdateParameters();
    float GetTargetSize() const;
    // The map's bounds from mapRenderer (its extents in world units).
    void SetMapFromRenderer();
    void SetMap(float minX, float maxX, float minY, float maxY);
    void ResetInertia() {
        underInertia = false;
        inertiaTime = 0;
    }
    void UpdateCamera() {}
    void ResetMoveToTarget() {}

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Vector2 ViewSize() const;
    void SetSize(float size);
};
