#include "rewards/BonusClock.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Text.h"
#include "profile/ProfileAssistant.h"
#include "screens/LocalizationAssistant.h"
#include "services/NotificationAssistant.h"
#include "utils/ProjectParameters.h"
#include "utils/Utils.h"

#include <algorithm>
#include <cstdio>

namespace BonusClock {

bool IsDue(const DateTime& next) {
    return next < DateTime::Now();
}

void KeepNextDatesInReach(ProfileAssistant* player) {
    if (!player || !ProjectParameters::main) return;
    UserProfile& profile = player->local_profile;
    const ProjectParameters& parameters = *ProjectParameters::main;
    const DateTime now = DateTime::Now(), nextReset = Pellic::Utils::Utils::Get9AM();
    bool moved = false;
    auto keep = [&moved](DateTime& next, const DateTime& furthest) {
        if (next <= furthest) return;
        next = furthest;
        moved = true;
    };
    keep(profile.week_reward, nextReset);
    keep(profile.daily_raward, nextReset);
    keep(profile.next_spin, now.AddHours(parameters.dailyreward_hour));
    keep(profile.hourly_reward, now.AddHours(parameters.hourlyreward_hour));
    if (moved) player->SaveUserInventory();
}

int SecondsUntil(const DateTime& next) {
    double seconds = (next - DateTime::Now()).TotalSeconds();
    return seconds > 0 ? static_cast<int>(seconds) : 0;
}

std::string TimeLeft(const DateTime& next) {
    int left = SecondsUntil(next);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", left / 3600, left / 60 % 60, left % 60);
    return text;
}

void ShowTimeLeft(Text* text, const DateTime& next, const std::string& phraseKey) {
    if (!text) return;
    std::string shown =
        phraseKey.empty() ? TimeLeft(next) : LocalizationAssistant::Phrase(phraseKey, {TimeLeft(next)});
    if (shown == text->text) return;
    text->text = std::move(shown);
    Engine::RequestRedraw();
}

void RemindOfBoxAndWheel(ProfileAssistant* player) {
    if (!player || !NotificationAssistant::main) return;
    const UserProfile& profile = player->local_profile;
    const DateTime& later = std::max(profile.daily_raward, profile.next_spin);
    NotificationAssistant::main->SendNotification(NotificationAssistant::NotiType::noti_hourly,
                                                  SecondsUntil(later));
}

}  // namespace BonusClock
