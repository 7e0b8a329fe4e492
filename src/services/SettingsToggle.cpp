#include "services/SettingsToggle.h"

#include "platform/engine/GameObject.h"
#include "screens/FrameAssistant.h"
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
