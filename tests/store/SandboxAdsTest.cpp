/*
 * Plays one rewarded video per case through the sandbox ad network and checks what appears on
 * screen, how the show ends and whether it counts as watched. Start builds the scene with the fill
 * the case names, ShowVideo starts the show as a routine on the ads assistant, and the test steps
 * time until that routine is done. The watched count is read before and after, so the check rests
 * on the difference and not on what the profile held at the start.
 */
#include <string>

#include "EngineFixture.h"
#include "app/Scene.h"
#include "board/SessionAssistant.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Text.h"
#include "profile/AchievementManager.h"
#include "store/AdsAssistantS.h"

namespace {

using Status = AdsAssistantS::RewardStatus;

// The scene with the desktop's sandbox ad network in one of its fills.
class SandboxAds : public EngineTest {
protected:
    // The fill travels in the settings, so it has to be chosen before the scene is built.
    // Initialize follows, on the assistant the new scene holds.
    void Start(const std::string& fill) {
        Settings settings;
        settings.ads = fill;
        BuildScene(settings);
        SessionAssistant::main->TestMode = true;
        AdsAssistantS::main->Initialize();
        run.RunFor(2);  // the network comes up and the first video loads
    }
    static GameObject* Screen() { return GameObject::FindInScene("TestAdvertisement"); }
    static void Tap(GameObject* o) {
        EventSystem::Tap(o->GetComponent<RectTransform>()->CanvasRect().center());
    }
    RoutineHandle ShowVideo() {
        return AdsAssistantS::main->StartRoutine(
            AdsAssistantS::main->ShowRewardVideo(AdsAssistantS::Placement::Revive));
    }
    static float Watched() {
        return AchievementManager::instance->GetAchieveProgress(AchievementManager::PLAYER_TOTAL_RV_AD_COUNT);
    }
};

struct FillCase {
    const char* name;
    const char* fill;
    bool closeEarly;
    bool adShown;
    Status status;
};

class SandboxFill : public SandboxAds, public testing::WithParamInterface<FillCase> {};

TEST_P(SandboxFill, EndsTheVideoAsARealNetworkWould) {
    const FillCase& c = GetParam();
    Start(c.fill);
    float watched = Watched();
    RoutineHandle show = ShowVideo();
    run.RunFrames(2);
    ASSERT_EQ(Screen()->activeInHierarchy(), c.adShown);
    if (c.adShown) {
        EXPECT_EQ(Screen()->Find("Title")->GetComponent<Text>()->text, "Test advertisement");
        EXPECT_EQ(Screen()->Find("Dial/Countdown")->GetComponent<Text>()->text, "5");
        // Two of the countdown's five seconds pass. The show must still be pending here, so that a
        // tap on Close really comes before the end.
        run.RunFor(2);
        EXPECT_FALSE(show.done());
        if (c.closeEarly) Tap(Screen()->Find("Close"));
    }
    // About three seconds of the countdown are left, so six are enough. A fill that shows nothing
    // has to finish within the same time, with a failure.
    ASSERT_TRUE(run.RunUntil([&] { return show.done(); }, 6));
    EXPECT_EQ(AdsAssistantS::main->rewardStatus, c.status);
    EXPECT_EQ(Watched() - watched, c.status == Status::REWARED ? 1 : 0);
    run.RunFrames(1);
    EXPECT_FALSE(Screen()->activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(SandboxAds, SandboxFill,
                         testing::Values(FillCase{"Ok", "ok", false, true, Status::REWARED},
                                         FillCase{"Late", "late", false, true, Status::REWARED},
                                         FillCase{"OkClosedEarly", "ok", true, true, Status::CLOSED},
                                         FillCase{"LateClosedEarly", "late", true, true, Status::CLOSED},
                                         FillCase{"NoFill", "nofill", false, false, Status::FAIL},
                                         FillCase{"ShowFails", "fail", false, false, Status::FAIL}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
