/*
 * Delivers reminders by one of two paths that Initialize picks: systemd timers set by child
 * processes, or a map of waiting reminders that Poll checks against the clock. Commands for
 * systemd pass through a queue with one child at a time: Run appends, StartNext spawns, Reap frees
 * the slot. That order matters, because the stop for an id has to finish before the new timer
 * takes the same unit name. Poll has to be called regularly, as it moves the queue on and shows
 * what is due.
 */
#include "platform/services/DesktopNotificationService.h"

#include <fcntl.h>
#include <libnotify/notify.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "platform/engine/Engine.h"
#include "platform/engine/SharedLibrary.h"

extern char** environ;

// The functions of libnotify, and of glib below it, that show a reminder.
struct NotifyFunctions {
    decltype(&notify_init) init = nullptr;
    decltype(&notify_uninit) uninit = nullptr;
    decltype(&notify_notification_new) notificationNew = nullptr;
    decltype(&notify_notification_show) show = nullptr;
    decltype(&g_object_unref) unref = nullptr;
    std::string error;  // why the library is not there; then the functions are not either
};

namespace {

// Opened when the first reminder is left for the desktop to show; with systemd's user timers
// the game never needs it. Never destroyed: a service kept in a static uses it at exit.
const NotifyFunctions& NotifyLibrary() {
    static const NotifyFunctions& loaded = *new NotifyFunctions([] {
        NotifyFunctions f;
        SharedLibrary library("libnotify.so.4");
        library.Find(f.init, "notify_init");
        library.Find(f.uninit, "notify_uninit");
        library.Find(f.notificationNew, "notify_notification_new");
        library.Find(f.show, "notify_notification_show");
        library.Find(f.unref, "g_object_unref");
        // All or nothing: after a failed lookup the partly filled f is dropped, so a caller need
        // only test error.
        return library.ok() ? f : NotifyFunctions{.error = library.why()};
    }());
    return loaded;
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool OnPath(const std::string& program) {
    std::string path = Environment("PATH");
    // An empty entry is skipped: "/usr/bin::/bin" tries /usr/bin, passes over the gap at 9 and
    // tries /bin. An unset PATH makes one empty round and gives false.
    for (size_t start = 0; start <= path.size();) {
        size_t end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        std::filesystem::path candidate = std::filesystem::path(path.substr(start, end - start)) / program;
        if (end > start && access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// The text names no time zone, so systemd reads it as local time; the argument must be local as
// well.
std::string CalendarTime(const DateTime& local) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", local.Year(), local.Month(),
                  local.Day(), local.Hour(), local.Minute(), local.Second());
    return text;
}

}  // namespace

DesktopNotificationService::DesktopNotificationService() = default;

DesktopNotificationService::~DesktopNotificationService() {
    // Each round waits for the running child and starts the next command. A command that fails to
    // spawn has already left the queue, so the loop still ends.
    while (running > 0 || !commands.empty()) {
        if (running > 0) Reap(true);
        StartNext();
    }
    if (notify) notify->uninit();
}

void DesktopNotificationService::Initialize(const NotificationChannel&) {
    initialized = true;
    std::string runtime = Environment("XDG_RUNTIME_DIR");
    std::error_code ignored;
    // All parts are needed, since the timer commands run these three programs. The error code
    // keeps exists from throwing; a path that cannot be checked counts as absent.
    userTimers = !runtime.empty() &&
                 std::filesystem::exists(std::filesystem::path(runtime) / "systemd/private", ignored) &&
                 OnPath("systemd-run") && OnPath("systemctl") && OnPath("notify-send");
    sessionBus =
        !Environment("DBUS_SESSION_BUS_ADDRESS").empty() ||
        (!runtime.empty() && std::filesystem::exists(std::filesystem::path(runtime) / "bus", ignored));
}

// The answer can drop from WhileRunning to InGameOnly after the first Schedule, which clears
// sessionBus when libnotify cannot be used.
NotificationService::Reach DesktopNotificationService::reach() const {
    if (userTimers) return Reach::AlsoClosed;
    return sessionBus ? Reach::WhileRunning : Reach::InGameOnly;
}

std::string DesktopNotificationService::UnitName(int id) {
    return "quorlin-reminder-" + std::to_string(id);
}

std::vector<std::string> DesktopNotificationService::TimerCommand(const LocalNotification& n) {
    // The first "--" ends the options of systemd-run, the second those of notify-send, so a title
    // that starts with a dash is still shown as text. With --collect a failed unit is unloaded
    // too, which frees its name for the next reminder of that id.
    return {"systemd-run",
            "--user",
            "--quiet",
            "--collect",
            "--unit=" + UnitName(n.id),
            "--on-calendar=" + CalendarTime(n.fireTime),
            "--timer-property=AccuracySec=1s",
            "--",
            "notify-send",
            "--app-name=Quorlin",
            "--",
            n.title,
            n.body};
}

std::vector<std::string> DesktopNotificationService::StopCommand(const std::string& unitPattern) {
    // A pattern such as quorlin-reminder-* reaches systemctl unexpanded, and systemctl matches it
    // against the loaded units.
    return {"systemctl", "--user", "--quiet", "stop", unitPattern + ".timer"};
}

void DesktopNotificationService::Schedule(const LocalNotification& notification) {
    if (userTimers) {
        // A timer of the same id, from this run or an earlier one, goes first.
        Run(StopCommand(UnitName(notification.id)));
        Run(TimerCommand(notification));
    } else {
        // Tried until it succeeds once; a failure clears sessionBus below, so it is neither
        // repeated nor logged again.
        if (sessionBus && !notify) {
            const NotifyFunctions& library = NotifyLibrary();
            std::string error = library.error;
            // The desktop names the game as the sender; it has no channels.
            if (error.empty() && !library.init("Quorlin")) error = "libnotify cannot be set up";
            if (error.empty())
                notify = &library;
            else  // then the game shows its reminders itself, as without a session bus
                std::cerr << "quorlin: desktop reminders: " << error << "\n";
            sessionBus = notify != nullptr;
        }
        // A reminder with the same id is overwritten, as the stop command does for timers.
        scheduled[notification.id] = notification;
    }
}

void DesktopNotificationService::Cancel(int id) {
    scheduled.erase(id);
    if (userTimers) Run(StopCommand(UnitName(id)));
}

void DesktopNotificationService::CancelAll() {
    scheduled.clear();
    if (userTimers) Run(StopCommand("quorlin-reminder-*"));
}

void DesktopNotificationService::Poll() {
    if (running > 0) Reap(false);
    StartNext();
    if (running > 0) Engine::WakeWithin(0.1);  // to reap it and start the next
    for (auto it = scheduled.begin(); it != scheduled.end();) {
        // A fire time equal to now, or already past when it was scheduled, counts as due.
        if (it->second.fireTime > DateTime::Now()) {
            ++it;
            continue;
        }
        if (sessionBus) {
            // Relies on Schedule, which before storing an entry either sets notify or clears
            // sessionBus.
            NotifyNotification* shown =
                notify->notificationNew(it->second.title.c_str(), it->second.body.c_str(), nullptr);
            notify->show(shown, nullptr);
            // Showing does not take over our reference, so it is given back here.
            notify->unref(shown);
        }
        // Removed whether or not it was shown, so each entry gets one attempt.
        it = scheduled.erase(it);
    }
}

void DesktopNotificationService::Run(std::vector<std::string> command) {
    commands.push_back(std::move(command));
    StartNext();
}

void DesktopNotificationService::StartNext() {
    if (running > 0 || commands.empty()) return;
    std::vector<std::string> command = std::move(commands.front());
    commands.pop_front();
    std::vector<char*> argv;
    // argv points into the strings of command, which must stay alive and unchanged until the spawn
    // returns.
    for (std::string& arg : command) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // On failure pid has no defined value, so it is reset to mark the slot free; the command is
    // not retried.
    if (posix_spawnp(&pid, argv[0], &quiet, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&quiet);
    running = pid;
}

// Call only while running is above 0: waitpid with -1 would collect any child of the process. A
// result of 0 comes only without waiting and means the child still runs; an error frees the slot
// too, so the queue cannot stall on it.
bool DesktopNotificationService::Reap(bool wait) {
    int status = 0;
    pid_t done = waitpid(running, &status, wait ? 0 : WNOHANG);
    if (done == 0) return false;
    running = -1;
    return true;
}
