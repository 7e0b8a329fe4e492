#pragma once
#include <optional>
#include <string>

#include "platform/engine/Button.h"
#include "platform/engine/Clip.h"
#include "platform/engine/Text.h"
#include "utils/GameContext.h"
#include "utils/RewardRecords.h"

// The free wheel of eight prizes, once every 12 hours. The prize is drawn, paid and its next date
// stored at the tap on the stop button; the wheel then only eases onto that prize's segment and
// opens the reward popup.
class SpinWheel : public Component {
public:
    explicit SpinWheel(const GameContext& game) : game(game) {}
    const GameContext& game;  // the profile and the pages

    Button* stopButton = nullptr;         // with the clips "SWButtonShow" and "SWButtonHide"
    GameObject* nextSpinDaily = nullptr;  // shown while the next spin is not due
    Text* txtNextSpin = nullptr;          // its countdown
    GameObject* noWheel = nullptr;        // shown instead of the wheel when there are no prizes
    GameObject* wheel = nullptr;          // its children are the segments, 45° apart
    Animation* cursor = nullptr;          // the pointer, its clip positioned by hand
    std::string cursorClipName = "SWCursor";
    float maxspeed = 45;  // degrees per second
    float accelate = 1;   // the wheel gains 45 × accelate degrees per second, each second

    int target = 0;
    float target_angle = 0;
    float current_angle = 0;
    float intrigue = 0;

    static constexpr int segments = 8;

    // Starts the wheel when the spin is due; otherwise shows when it will be.
    void Spin();
    // Shows on each segment the picture and count of its daily prize.
    void UpdateWheelItems();
    float WheelAngle() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Routine Run();
    Routine PlayClip(GameObject* target, const std::string& clip);
    void SetWheelAngle(float degrees);
    bool HasPrizes() const;
    void ShowPrize();
    bool stopped = false;
    std::optional<PieceReward> unshown;  // paid at the stop, told once the wheel settles
};
