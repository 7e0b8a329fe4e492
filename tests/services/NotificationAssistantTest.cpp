/*
 * Checks how reminders are scheduled, replaced, cancelled, carried over a restart and shown in the
 * game where the desktop cannot show them, and which systemd commands a desktop reminder turns
 * into. The fixture tests drive the assistant through Launch and Quit and read back the scripted
 * service's table of scheduled reminders. Time moves only when a test advances the manual clock,
 * after which a frame is run so that a running game can notice. The service and the stored
 * preferences outlive Quit, so the next Launch finds what the last game left behind.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/engine/GameObject.h"
#include "platform/services/DesktopNotificationService.h"
#include "platform/services/NotificationService.h"
#include "profile/TarselPrefs.h"
#include "services/NotificationAssistant.h"

namespace {
using Noti = NotificationAssistant::NotiType;
using Reach = NotificationService::Reach;

// Reminders against the scripted service on a wall clock the test sets. The service outlives the
// game, as the desktop's does, so a test can restart the game around it.
class NotificationTest : public EngineTest {
protected:
    std::shared_ptr<ManualClock> clock =
        std::make_shared<ManualClock>(DateTime(2026, 3, 2, 10, 0, 0, DateTimeKind::Local));
    std::shared_ptr<ScriptedNotificationService> service;
    // Filled by the showInGame callback that Launch hands over; it keeps growing across restarts
    // until a test clears it.
    std::vector<std::pair<std::string, std::string>> inGame;  // title, body

    void SetUp() override { WallClock::Install(clock); }

    // The reach counts only when no service exists yet. A later Launch in the same test keeps the
    // old service with its scheduled reminders, so a test that wants another reach must reset the
    // service first.
    NotificationAssistant* Launch(Reach reach = Reach::AlsoClosed) {
        if (!service) service = std::make_shared<ScriptedNotificationService>(reach);
        auto* assistant =
            GameObject::Create("Notifications")
                ->AddComponent<NotificationAssistant>(NotificationAssistant::Options{
                    .manager = service,
                    .phrase =
                        [](const std::string& key) { return key == "noti_hourly" ? "Spin again!" : ""; },
                    .showInGame = [this](const std::string& title,
                                         const std::string& body) { inGame.emplace_back(title, body); }});
        // The new component gets one frame to start before the test uses it.
        run.RunFrames(1);
        return assistant;
    }
    void Quit() {
        GameObject::Destroy(GameObject::FindInScene("Notifications"));
        run.RunFrames(1);
    }
    // Can be compared for exact equality with a fire time, because the clock stands still between
    // calls to Advance.
    DateTime In(double seconds) const { return DateTime::Now().AddSeconds(seconds); }
    std::vector<int> Scheduled() const {
        std::vector<int> ids;
        // The order is that of the ids, not of sending: the first test sends 1002 before 1001 and
        // still expects 1001 first.
        for (auto& [id, n] : service->scheduled) ids.push_back(id);
        return ids;
    }
};

TEST_F(NotificationTest, OneReminderPerKindTheLaterReplacing) {
    NotificationAssistant* n = Launch();
    n->SendNotification(Noti::noti_hourly, 3600);
    n->SendNotification(Noti::noti_hourly, 7200);
    n->SendNotification(Noti::noti_daily, 100);
    EXPECT_EQ(Scheduled(), (std::vector<int>{1001, 1002}));
    const LocalNotification& hourly = service->scheduled.at(1002);
    EXPECT_EQ(hourly.fireTime, In(7200));
    EXPECT_EQ(hourly.title, "noti_hourly_title");  // a phrase missing from the table shows its key
    EXPECT_EQ(hourly.body, "Spin again!");
    ASSERT_EQ(service->channels.size(), 1u);
    EXPECT_EQ(service->channels[0].id, "game_channel0");

    for (int delay : {0, -5}) n->SendNotification(Noti::noti_lifefull, delay);
    EXPECT_EQ(Scheduled(), (std::vector<int>{1001, 1002})) << "a delay <= 0 schedules nothing";

    n->CancelNotification(Noti::noti_daily);
    EXPECT_EQ(Scheduled(), (std::vector<int>{1002}));
    EXPECT_EQ(n->PendingDue(Noti::noti_daily), std::nullopt);
}

TEST_F(NotificationTest, ARestingGameWakesWhenAReminderComesDue) {
    NotificationAssistant* n = Launch(Reach::InGameOnly);
    // One frame without any reminder gives the ordinary idle wait, the yardstick for the last
    // check: the 30 second reminder must shorten that wait, not merely fit inside it.
    run.RunFrames(1);
    double idle = engine.SecondsUntilNextFrame();
    n->SendNotification(Noti::noti_daily, 30);
    run.RunFrames(1);
    EXPECT_LE(engine.SecondsUntilNextFrame(), 30.0);
    EXPECT_LT(engine.SecondsUntilNextFrame(), idle);
}

TEST_F(NotificationTest, ARestartReplacesRatherThanPilesUp) {
    Launch()->SendNotification(Noti::noti_hourly, 3600);
    Quit();
    clock->Advance(TimeSpan::FromSeconds(600));
    NotificationAssistant* n = Launch();
    // Set for 3600 s and then 600 s passed, so 3000 s remain: the due time is kept as a moment and
    // does not start afresh with the new game.
    EXPECT_EQ(n->PendingDue(Noti::noti_hourly), In(3000));
    n->SendNotification(Noti::noti_hourly, 60);
    EXPECT_EQ(Scheduled(), (std::vector<int>{1002}));
    EXPECT_EQ(service->scheduled.at(1002).fireTime, In(60));
}

TEST_F(NotificationTest, TheSwitchCancelsAndBringsBackTheWaitingReminders) {
    NotificationAssistant* n = Launch();
    n->SendNotification(Noti::noti_hourly, 3600);
    n->SendNotification(Noti::noti_daily, 600);
    n->SetNotificationOn(false);
    EXPECT_TRUE(service->scheduled.empty());
    // The default passed here is true, so a false can only come from a stored value.
    EXPECT_FALSE(TarselPrefs::GetBool("set_Notification", true));

    n->SendNotification(Noti::noti_lifefull, 60);  // off: neither schedules nor cancels
    EXPECT_TRUE(service->scheduled.empty());

    clock->Advance(TimeSpan::FromSeconds(1200));  // the daily one came due while switched off
    run.RunFrames(1);
    n->SetNotificationOn(true);
    EXPECT_EQ(Scheduled(), (std::vector<int>{1002}));
    // The hourly reminder returns with its first due time: 3600 - 1200 = 2400 s from now. The
    // daily one, due at 600 s, is dropped and not fired late.
    EXPECT_EQ(service->scheduled.at(1002).fireTime, In(2400));

    // The switch survives a restart.
    n->SetNotificationOn(false);
    Quit();
    EXPECT_FALSE(Launch()->IsNotification());
    EXPECT_TRUE(service->scheduled.empty());
}

TEST_F(NotificationTest, WhereTheDesktopCannotShowItTheGameShowsItOnce) {
    struct Case {
        Reach reach;
        size_t whileRunning, atNextStart;  // reminders shown in the game
    } cases[] = {
        {Reach::AlsoClosed, 0, 0},
        {Reach::WhileRunning, 0, 1},
        {Reach::InGameOnly, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.reach));
        // Each case needs empty preferences and a new service, otherwise the switch or reminders
        // of the case before would carry over and Launch would ignore the new reach.
        TarselPrefs::DeleteAll();
        service.reset();
        inGame.clear();
        NotificationAssistant* n = Launch(c.reach);
        n->SendNotification(Noti::noti_daily, 60);
        n->SendNotification(Noti::noti_hourly, 3600);
        // One second past the daily reminder's 60 s, while the hourly one still has 3539 s to go.
        clock->Advance(TimeSpan::FromSeconds(61));
        run.RunFrames(1);
        EXPECT_EQ(inGame.size(), c.whileRunning);
        Quit();

        clock->Advance(TimeSpan::FromSeconds(3600));  // the hourly one comes due with the game closed
        inGame.clear();
        Launch(c.reach);
        EXPECT_EQ(inGame.size(), c.atNextStart);
        if (c.atNextStart) {
            EXPECT_EQ(inGame[0], (std::pair<std::string, std::string>{"noti_hourly_title", "Spin again!"}));
        }
        Quit();
        Launch(c.reach);
        // The list was not cleared before this third start, so an unchanged size means that the
        // reminder was not shown again.
        EXPECT_EQ(inGame.size(), c.atNextStart) << "once only";
        Quit();
    }
}

TEST(DesktopNotificationTest, ATimerPerKindRunsNotifySendWithoutAShell) {
    LocalNotification n{.id = 1002,
                        .title = "-Ready",
                        .body = "Spin again; $(no shell)",
                        .fireTime = DateTime(2026, 3, 2, 9, 5, 7, DateTimeKind::Local)};
    // Each argument is an element of its own, so the semicolon and $(...) in the body stay plain
    // text. The second "--" ends the options of notify-send; without it the title "-Ready" would
    // be read as an option. Hour, minute and second are padded to two digits.
    EXPECT_EQ(DesktopNotificationService::TimerCommand(n),
              (std::vector<std::string>{"systemd-run", "--user", "--quiet", "--collect",
                                        "--unit=quorlin-reminder-1002", "--on-calendar=2026-03-02 09:05:07",
                                        "--timer-property=AccuracySec=1s", "--", "notify-send",
                                        "--app-name=Quorlin", "--", "-Ready", "Spin again; $(no shell)"}));
    // The timer unit is what gets stopped, since it is the part still waiting to fire.
    EXPECT_EQ(
        DesktopNotificationService::StopCommand(DesktopNotificationService::UnitName(1002)),
        (std::vector<std::string>{"systemctl", "--user", "--quiet", "stop", "quorlin-reminder-1002.timer"}));
}

}  // namespace
