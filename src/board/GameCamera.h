#pragma once
#include "platform/engine/Component.h"

class Camera;

// The camera that shows the board, fitted to the FieldArea rectangle.
class GameCamera : public Component {
public:
    static GameCamera* main;
    static Camera* cam;
    static constexpr int base_field_width = 9;
    static constexpr int base_field_height = 9;

    bool playing = false;  // set by the first ShowField
    Vector3 cameraOrigin;  // position after the last fitting

    // Fits the camera to the FieldArea; nothing while there is none.
    void OnScreenResize();
    // Once per run: waits for the FieldArea, then fits the camera (keeping cameraOrigin).
    void ShowField();
    // A short shake, then back to cameraOrigin.
    void ShakeCamera();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Fits the camera; returns the position it was given.
    Vector3 Fit();
    Routine ShowFieldRoutine();
};
