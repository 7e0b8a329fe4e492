#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/DateTime.h"
#include "platform/services/NotificationService.h"

// Reminders that a bonus is ready again. At most one reminder of each kind is pending; each kind
// has a fixed id at the device's service, so scheduling again, also after a restart, replaces it.
// The pending reminders and their due times are stored, so that a switch turned on again and a
// restart find them; one that came due with the game closed, where the desktop could not show
// it, shows once in the game at the next start.
class NotificationAssistant : public Component {
public:
    enum class NotiType { noti_lifefull = 0, noti_daily = 1, noti_hourly = 2 };

    static constexpr const char* ChannelId = "game_channel0";
    static constexpr const char* keySettingNoti = "set_Notification";  // stored switch, default on
    // Stored pending reminders: a JSON object of kind name to the due time's stored form.
    static constexpr const char* keyPendingNoti = "set_NotificationPending";

    struct Options {
        std::shared_ptr<NotificationService> manager{};
        // The phrase of a text key ("noti_daily", "noti_daily_title"); the key itself when absent.
        std::function<std::string(const std::string& key)> phrase{};
        // Shows a reminder inside the game.
        std::function<void(const std::string& title, const std::string& body)> showInGame{};
    };

    static NotificationAssistant* main;

    explicit NotificationAssistant(Options options);

    bool IsNotification() const { return isNotification; }
    // Switching off cancels everything scheduled; switching on schedules again the reminders still
    // waiting, from their stored due times.
    void SetNotificationOn(bool bSet);
    // A reminder of kind id in delay seconds; nothing when switched off or when delay <= 0.
    void SendNotification(NotiType id, int delay);
    void CancelNotification(NotiType id);
    void CancelAllNotification();

    static std::string Name(NotiType id);
    // The kind's fixed id at the service.
    static int IdOf(NotiType id) { return 1000 + static_cast<int>(id); }
    // The due time of the pending reminder of a kind; none when nothing is pending.
    std::optional<DateTime> PendingDue(NotiType id) const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetUp();
    void Schedule(NotiType id, DateTime due);
    void Came(NotiType id);  // a pending reminder came due while the game runs
    void LoadPending();
    void SavePending();
    std::string Phrase(const std::string& key) const;

    Options options;
    bool isNotification = true;
    std::map<NotiType, DateTime> pendingNotification;  // local due times
};
