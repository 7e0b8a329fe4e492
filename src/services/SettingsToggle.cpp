#include "services/SettingsToggle.h"

#include "platform/engine/GameObject.h"
#include "screens/ButtonSound.h"
#include "screens/FrameAssistant.h"
#include "screens/Skin.h"
#include "screens/Ui.h"
#include "services/AudioAssistant.h"
#include "services/NotificationAssistant.h"

bool SettingsToggle::IsOn() const {
    switch (setting) {
        case Setting::Music:
            return AudioAssistant::main && AudioAssistant::main->MusicVolume();
        case Setting::SFX:
            return AudioAssistant::main && AudioAssistant::main->SfxVolume();
        case Setting::Notification:
            return NotificationAssistant::main && NotificationAssistant::main->IsNotification();
        case Setting::Battery:
            return FrameAssistant::main && FrameAssistant::main->IsPowerSaving();
    }
    return false;
}

void SettingsToggle::Refresh() {
    const bool on = IsOn();
    if (activeIcon) activeIcon->SetActive(on);
    if (disableIcon) disableIcon->SetActive(!on);
}

void SettingsToggle::ChangeToggle() {
    const bool on = IsOn();
    switch (setting) {
        case Setting::Music:
            if (AudioAssistant::main) AudioAssistant::main->SetMusicOn(!on);
            break;
        case Setting::SFX:
            if (AudioAssistant::main) AudioAssistant::main->SetSfxOn(!on);
            break;
        case Setting::Notification:
            if (NotificationAssistant::main) NotificationAssistant::main->SetNotificationOn(!on);
            break;
        case Setting::Battery:
            if (FrameAssistant::main) FrameAssistant::main->SetBattery(!on);
            break;
    }
    Refresh();
}

Button* SettingsToggle::MakeSwitch(GameObject* parent, Setting setting, Vector2 anchor, Vector2 position) {
    GameObject* o = Ui::Node("Switch", parent, anchor, position, {150, 84});
    Ui::AddImage(o, nullptr, Color::clear());  // the whole switch takes the press
    auto states = [o](const char* name, Color track, float knobX) {
        GameObject* state = Ui::Node(name, o);
        Ui::AddImage(state, Skin::Rounded(), track)->raycastTarget = false;
        GameObject* knob = Ui::Node("Knob", state, {0.5f, 0.5f}, {knobX, 0}, {68, 68});
        Ui::AddImage(knob, Skin::Circle())->raycastTarget = false;
        return state;
    };
    auto* toggle = o->AddComponent<SettingsToggle>(setting);
    toggle->activeIcon = states("On", Skin::Palette::green, 33);
    toggle->disableIcon = states("Off", Color::Hex(0xC3BCD3), -33);
    auto* b = o->AddComponent<Button>();
    b->AddListener([toggle] { toggle->ChangeToggle(); });
    o->AddComponent<ButtonSound>();
    return b;
}
