#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"

class Camera;
class FieldArea;

// The camera that shows the board, fitted to the FieldArea rectangle.
class GameCamera : public Component {
public:
    // Fitted to area, again whenever it shows.
    explicit GameCamera(FieldArea& area);

    static Camera* cam;
    static constexpr int base_field_width = 9;
    static constexpr int base_field_height = 9;

    bool playing = false;  // set by the first ShowField
    Vector3 cameraOrigin;  // position after the last fitting

    // Fits the camera to the FieldArea.
    void OnScreenResize();
    // Once per run: fits the camera (keeping cameraOrigin).
    void ShowField();
    // While it lasts, the board's camera shows the field at each level's start.
    Connection followsSession;
    // A short shake, then back to cameraOrigin.
    void ShakeCamera();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Fits the camera; returns the position it was given.
    Vector3 Fit();
    FieldArea& area;
    Connection areaShown;
};
