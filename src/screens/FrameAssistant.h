#pragma once
#include "platform/engine/Component.h"

// The frame rate: 60 a second, halved while the player saves battery. Restores the choice when
// created.
class FrameAssistant : public Component {
public:
    static constexpr const char* keyBattery = "set_Battery";
    static FrameAssistant* main;

    int BaseFPS = 60;

    bool IsPowerSaving() const { return isBattery; }
    // Stores the choice and caps the frame rate at once.
    void SetBattery(bool bSet);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool isBattery = false;
};
