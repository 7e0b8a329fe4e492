#include "services/NotificationAssistant.h"

#include <algorithm>
#include <charconv>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "profile/TarselPrefs.h"

NotificationAssistant* NotificationAssistant::main = nullptr;

namespace {
const bool registered = (Engine::OnReset([] { NotificationAssistant::main = nullptr; }), true);

constexpr NotificationAssistant::NotiType allKinds[] = {NotificationAssistant::NotiType::noti_lifefull,
                                                        NotificationAssistant::NotiType::noti_daily,
                                                        NotificationAssistant::NotiType::noti_hourly};
}  // namespace

NotificationAssistant::NotificationAssistant(Options options) : options(std::move(options)) {}

std::string NotificationAssistant::Name(NotiType id) {
    switch (id) {
        case NotiType::noti_lifefull:
            return "noti_lifefull";
        case NotiType::noti_daily:
            return "noti_daily";
        case NotiType::noti_hourly:
            return "noti_hourly";
    }
    return "";
}

void NotificationAssistant::Awake() {
    main = this;
    isNotification = TarselPrefs::GetBool(keySettingNoti, true);
    LoadPending();
}

// Reminders of an earlier run: the past ones the desktop could not show appear here once; the
// future ones are handed to the service again, under their fixed ids.
void NotificationAssistant::Start() {
    DateTime now = DateTime::Now();
    bool shownWhileClosed =
        options.manager && options.manager->reach() == NotificationService::Reach::AlsoClosed;
    for (auto it = pendingNotification.begin(); it != pendingNotification.end();) {
        if (it->second > now) {
            if (isNotification) Schedule(it->first, it->second);
            ++it;
            continue;
        }
        if (isNotification && !shownWhileClosed && options.showInGame)
            options.showInGame(Phrase(Name(it->first) + "_title"), Phrase(Name(it->first)));
        it = pendingNotification.erase(it);
    }
    SavePending();
}

void NotificationAssistant::Update() {
    if (options.manager) options.manager->Poll();
    DateTime now = DateTime::Now();
    for (NotiType kind : allKinds)
        if (auto due = PendingDue(kind); due && *due <= now) Came(kind);
    // A resting game looks again when the next one is due, and at least once a minute, in case
    // the wall clock is set.
    double next = 60;
    for (auto [kind, due] : pendingNotification) next = std::min(next, (due - now).TotalSeconds());
    if (!pendingNotification.empty()) Engine::WakeWithin(std::max(next, 0.0));
}

void NotificationAssistant::OnDestroy() {
    if (main == this) main = nullptr;
}

void NotificationAssistant::Came(NotiType id) {
    pendingNotification.erase(id);
    SavePending();
    // The desktop shows it; the game itself only where the desktop cannot.
    bool desktop = options.manager && options.manager->reach() != NotificationService::Reach::InGameOnly;
    if (isNotification && !desktop && options.showInGame)
        options.showInGame(Phrase(Name(id) + "_title"), Phrase(Name(id)));
}

void NotificationAssistant::SetNotificationOn(bool bSet) {
    if (bSet == isNotification) return;
    isNotification = bSet;
    TarselPrefs::SetBool(keySettingNoti, bSet);
    if (!bSet) {
        CancelAllNotification();
        return;
    }
    DateTime now = DateTime::Now();
    for (auto [kind, due] : std::map(pendingNotification))
        if (due > now) Schedule(kind, due);
}

void NotificationAssistant::SendNotification(NotiType id, int delay) {
    if (!isNotification || delay <= 0) return;
    Schedule(id, DateTime::Now().AddSeconds(delay));
}

void NotificationAssistant::Schedule(NotiType id, DateTime due) {
    SetUp();
    if (!options.manager) return;
    // The fixed id replaces any reminder of this kind, also one left by an earlier run.
    options.manager->Schedule({.id = IdOf(id),
                               .title = Phrase(Name(id) + "_title"),
                               .body = Phrase(Name(id)),
                               .smallIcon = "icon_small",
                               .largeIcon = "icon_large",
                               .fireTime = due});
    pendingNotification[id] = due;
    SavePending();
}

void NotificationAssistant::CancelNotification(NotiType id) {
    SetUp();
    if (!pendingNotification.contains(id)) return;
    if (options.manager) options.manager->Cancel(IdOf(id));
    pendingNotification.erase(id);
    SavePending();
}

// Cancels at the service; the due times stay stored, for the switch turned on again.
void NotificationAssistant::CancelAllNotification() {
    SetUp();
    if (options.manager) options.manager->CancelAll();
}

std::optional<DateTime> NotificationAssistant::PendingDue(NotiType id) const {
    auto it = pendingNotification.find(id);
    if (it == pendingNotification.end()) return std::nullopt;
    return it->second;
}

void NotificationAssistant::SetUp() {
    if (options.manager && !options.manager->IsInitialized())
        options.manager->Initialize({ChannelId, "Default Game Channel", "Generic notifications"});
}

std::string NotificationAssistant::Phrase(const std::string& key) const {
    std::string text = options.phrase ? options.phrase(key) : "";
    return text.empty() ? key : text;
}

// Stored as {"noti_daily":"<binary date>"}; entries that do not read are dropped.
void NotificationAssistant::LoadPending() {
    pendingNotification.clear();
    auto stored = nlohmann::json::parse(TarselPrefs::GetString(keyPendingNoti, "{}"), nullptr, false);
    if (!stored.is_object()) return;
    for (NotiType kind : allKinds) {
        auto it = stored.find(Name(kind));
        if (it == stored.end() || !it->is_string()) continue;
        const std::string text = it->get<std::string>();
        int64_t binary = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), binary);
        if (error == std::errc{} && end == text.data() + text.size())
            pendingNotification[kind] = DateTime::FromBinary(binary).ToLocalTime();
    }
}

void NotificationAssistant::SavePending() {
    nlohmann::json stored = nlohmann::json::object();
    for (auto [kind, due] : pendingNotification) stored[Name(kind)] = std::to_string(due.ToBinary());
    TarselPrefs::SetString(keyPendingNoti, stored.dump());
}
