#pragma once
#include <sys/types.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/services/NotificationService.h"

struct NotifyFunctions;

// Reminders on the Linux desktop. Where the session has a systemd user manager, each reminder is
// a transient user timer (unit "quorlin-reminder-ID") that runs notify-send at its time, so it
// appears whether the game runs or not; the game's own cancel stops the timer. Otherwise, while
// the game runs, the desktop's notification service (libnotify over D-Bus, opened with the first
// such reminder) shows what comes due. Without a session bus or libnotify the game shows
// reminders itself.
class DesktopNotificationService : public NotificationService {
public:
    DesktopNotificationService();
    // Waits for the timer commands still running, so a reminder set just before quitting holds.
    ~DesktopNotificationService() override;

    bool IsInitialized() const override { return initialized; }
    void Initialize(const NotificationChannel& channel) override;
    void Schedule(const LocalNotification& notification) override;
    void Cancel(int id) override;
    void CancelAll() override;
    Reach reach() const override;
    void Poll() override;

    // The commands that set and stop a reminder's timer, as argument lists (no shell).
    static std::vector<std::string> TimerCommand(const LocalNotification& notification);
    static std::vector<std::string> StopCommand(const std::string& unitPattern);
    static std::string UnitName(int id);

private:
    void Run(std::vector<std::string> command);
    void StartNext();
    bool Reap(bool wait);

    bool initialized = false;
    bool userTimers = false;                        // a systemd user manager and notify-send are there
    bool sessionBus = false;                        // the desktop's notification service may be there
    const NotifyFunctions* notify = nullptr;        // libnotify, once a reminder waits for it
    std::map<int, LocalNotification> scheduled;     // shown through libnotify while the game runs
    std::deque<std::vector<std::string>> commands;  // run one after the other, in order
    pid_t running = -1;
};
