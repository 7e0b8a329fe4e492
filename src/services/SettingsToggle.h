#pragma once
#include "platform/engine/Button.h"
#include "platform/engine/Component.h"

class GameObject;

// One switch of the settings: shows whether its setting is on and flips it when pressed.
class SettingsToggle : public Component {
public:
    enum class Setting { Music = 0, SFX = 1, Notification = 2, Battery = 3 };

    explicit SettingsToggle(Setting setting) : setting(setting) {}

    Setting setting;
    GameObject* disableIcon = nullptr;  // shown while the setting is off
    GameObject* activeIcon = nullptr;   // shown while it is on

    // Whether the setting is on now; a service that is not there counts as off.
    bool IsOn() const;
    void Refresh();
    void ChangeToggle();

    // A switch of one setting: a green track with the knob at the right while on, grey with the
    // knob at the left while off; a press flips the setting.
    static Button* MakeSwitch(GameObject* parent, Setting setting, Vector2 anchor, Vector2 position);

protected:
    void OnEnable() override { Refresh(); }
};
