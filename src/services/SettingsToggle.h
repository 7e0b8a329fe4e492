#pragma once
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

protected:
    void OnEnable() override { Refresh(); }
};
