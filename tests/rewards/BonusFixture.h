#pragma once
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "SceneFixture.h"
#include "EngineFixture.h"
#include "app/Scene.h"
#include "board/SessionAssistant.h"
#include "platform/engine/DateTime.h"
#include "platform/services/ScriptedAdNetwork.h"
#include "profile/ProfileAssistant.h"
#include "rewards/BonusClock.h"
#include "screens/CPanel.h"
#include "screens/UIAssistant.h"
#include "services/NotificationAssistant.h"
#include "store/AdsAssistantS.h"
#include "utils/ProjectParameters.h"

// The whole game on a clock the test sets and a scripted ad network with a video loaded, in test
// mode so the test drives the pages. Reminders are off unless a test turns them on: one coming due
// as the clock moves would pop up over the pages.
class BonusTest : public EngineTest {
protected:
    std::shared_ptr<ManualClock> clock =
        std::make_shared<ManualClock>(DateTime(2026, 3, 2, 10, 0, 0, DateTimeKind::Local));
    std::shared_ptr<ScriptedAdNetwork> ads = std::make_shared<ScriptedAdNetwork>();

    void SetUp() override {
        WallClock::Install(clock);
        BuildScene({}, {.ads = ads});
        SessionAssistant::main->TestMode = true;
        NotificationAssistant::main->SetNotificationOn(false);
        AdsAssistantS::main->Initialize();
        ads->Initialized();
        run.RunFrames(2);
        LoadVideo();
    }
    void LoadVideo() {
        ads->Loaded(AdNetwork::Format::Rewarded);
        run.RunFrames(1);
    }
    enum class Video { Watched, Closed, Failed };
    // The video the game asked for, if it asked for one, plays as said; then the next one loads.
    void AnswerVideo(Video video = Video::Watched) {
        using Format = AdNetwork::Format;
        run.RunFrames(1);
        int shows = ads->Count("show", Format::Rewarded);
        if (shows == answeredShows) return;
        answeredShows = shows;
        if (video == Video::Failed) {
            ads->DisplayFailed(Format::Rewarded);
        } else {
            ads->Displayed(Format::Rewarded);
            if (video == Video::Watched) ads->Reward();
            ads->Hidden(Format::Rewarded);
        }
        run.RunFor(AdsAssistantS::lateRewardGrace + 0.5f);
        LoadVideo();
    }
    static UserProfile& profile() { return TestScene().profile->local_profile; }
    static ProjectParameters& parameters() { return *ProjectParameters::main; }
    static std::string Page() { return TestScene().pages->CurrentPage.value_or(""); }
    static bool Calm() { return CPanel::uiAnimation == 0; }
    void Show(const std::string& page) {
        ASSERT_TRUE(run.RunUntil(Calm, 2));
        TestScene().pages->ShowPage(page);
        ASSERT_EQ(Page(), page);
        run.RunFor(0.5f);
    }
    void SetLocal(int year, int month, int day, int hour, int minute, int second = 0) {
        clock->SetLocal(DateTime(year, month, day, hour, minute, second, DateTimeKind::Local));
    }
    // Seconds from now until the reminder of a kind is due; none when none is pending.
    static std::optional<int> ReminderIn(NotificationAssistant::NotiType kind) {
        auto due = NotificationAssistant::main->PendingDue(kind);
        if (!due) return std::nullopt;
        return static_cast<int>(std::lround((due->ToUniversalTime() - DateTime::UtcNow()).TotalSeconds()));
    }
    template <typename T>
    // On a page, or on a page of the main screen's strip ("Home"), built if it has not shown yet.
    static T* On(const std::string& page) {
        CPanel* panel = TestScene().pages->FindPanel(page);
        GameObject* o = panel ? panel->gameObject
                              : TestScene().pages->FindPanel("MainUI")->gameObject->Find("Strip/Content/" + page);
        return o->GetComponentInChildren<T>(true);
    }
    int Total(const std::vector<PieceReward>& pieces, const std::string& id) {
        int sum = 0;
        for (auto& p : pieces) sum += p.id == id ? p.count : 0;
        return sum;
    }

private:
    int answeredShows = 0;
};
