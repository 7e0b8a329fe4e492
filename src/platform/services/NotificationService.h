#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/engine/DateTime.h"

struct NotificationChannel {
    std::string id, name, description;
};

// One reminder as the game asks for it.
struct LocalNotification {
    int id = 0;  // the game gives each kind a fixed id, so that scheduling again replaces
    std::string title{}, body{};
    std::string smallIcon{}, largeIcon{};
    DateTime fireTime{};  // local time
};

// The device's local notifications: reminders that appear at a set time. Scheduling an id that is
// already scheduled replaces it.
class NotificationService {
public:
    // Where a reminder can appear: nowhere outside the game, only while the game runs (also
    // minimised), or also with the game closed.
    enum class Reach { InGameOnly, WhileRunning, AlsoClosed };

    virtual ~NotificationService() = default;
    virtual bool IsInitialized() const = 0;
    virtual void Initialize(const NotificationChannel& channel) = 0;
    virtual void Schedule(const LocalNotification& notification) = 0;
    virtual void Cancel(int id) = 0;
    virtual void CancelAll() = 0;
    virtual Reach reach() const = 0;
    // Called once per frame: shows what has come due, reaps helper processes.
    virtual void Poll() {}
};

// The test double, on the engine's wall clock: keeps what is scheduled, and on Poll moves what
// has come due to `shown`.
class ScriptedNotificationService : public NotificationService {
public:
    explicit ScriptedNotificationService(Reach reach = Reach::AlsoClosed) : where(reach) {}

    bool IsInitialized() const override { return !channels.empty(); }
    void Initialize(const NotificationChannel& channel) override { channels.push_back(channel); }
    void Schedule(const LocalNotification& n) override { scheduled[n.id] = n; }
    void Cancel(int id) override { scheduled.erase(id); }
    void CancelAll() override { scheduled.clear(); }
    Reach reach() const override { return where; }
    void Poll() override {
        for (auto it = scheduled.begin(); it != scheduled.end();) {
            if (it->second.fireTime > DateTime::Now()) {
                ++it;
                continue;
            }
            shown.push_back(it->second);
            it = scheduled.erase(it);
        }
    }

    std::vector<NotificationChannel> channels;
    std::map<int, LocalNotification> scheduled;
    std::vector<LocalNotification> shown;

private:
    Reach where;
};
