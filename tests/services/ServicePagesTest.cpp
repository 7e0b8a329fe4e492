/*
 * Checks the consent question at start-up and the reminder shown inside the game. Start announces
 * a player and builds the scene with a scripted ad network if one is given. Tests then wait for a
 * page, tap its buttons and read back what was stored.
 */
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "EngineFixture.h"
#include "app/Scene.h"
#include "app/Startup.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Text.h"
#include "platform/services/ScriptedAdNetwork.h"
#include "profile/TarselPrefs.h"
#include "screens/UIAssistant.h"
#include "services/Consent.h"
#include "services/NotificationAssistant.h"
#include "services/ServicePages.h"
#include "store/AdsAssistantS.h"

namespace {

// The whole game, offline, with a person at the window.
class ServicePagesTest : public EngineTest {
protected:
    // Null until the test builds a scene, so StartupSettled may be asked only after that.
    GameContext* game = nullptr;  // the scene's

    void Start(std::shared_ptr<AdNetwork> ads = nullptr) {
        Consent::ExpectPlayer(true);
        game = &BuildScene({}, {.ads = std::move(ads)});
    }
    // The leading :: picks the free function; without it the name would find this member, which
    // takes no argument.
    bool StartupSettled() const { return ::StartupSettled(*game); }
    static std::string Page() { return TestScene().pages->CurrentPage.value_or(""); }
    // Runs no frames itself, so the caller has to let time pass before looking at the result.
    static void Tap(const std::string& path) {
        GameObject* target = TestScene().pages->gameObject->Find(path);
        ASSERT_NE(target, nullptr) << path;
        EventSystem::Tap(target->GetComponent<RectTransform>()->CanvasRect().center());
    }
    // Waits for the question to be gone as well as for rest: just after the tap the animation
    // count may still be 0. False means 5 seconds were not enough.
    bool Settle() {
        return run.RunUntil([] { return CPanel::uiAnimation == 0 && Page() != "Consent"; }, 5);
    }
};

TEST_F(ServicePagesTest, TheFirstRunAsksAndKeepsTheAnswer) {
    for (bool allow : {true, false}) {
        SCOPED_TRACE(allow);
        // Clears the answer from the pass before, or the question would not come a second time.
        TarselPrefs::DeleteAll();
        auto ads = std::make_shared<ScriptedAdNetwork>();
        Start(ads);
        ads->Initialized();
        ASSERT_TRUE(run.RunUntil([] { return Page() == "Consent" && CPanel::uiAnimation == 0; }, 10));
        EXPECT_FALSE(Consent::Granted()) << "nothing is assumed while the question is open";
        Tap(allow ? "Consent/Window/Yes" : "Consent/Window/No");
        ASSERT_TRUE(Settle());
        EXPECT_EQ(Consent::Granted(), allow);
        EXPECT_EQ(TarselPrefs::GetString(Consent::key, ""), allow ? "True" : "False");
        // A yes is also the yes to the terms: the ad network hears it with the age 18.
        EXPECT_EQ(ads->consent.userConsent, allow);
        // The age is stored only with a yes; after a no the key must be missing, not merely hold
        // another value.
        EXPECT_EQ(TarselPrefs::HasKey(AdsAssistantS::keyTargetAge), allow);
        GameObject::Destroy(GameObject::FindInScene("Game"));
        GameObject::Destroy(GameObject::FindInScene("UI"));
        run.RunFrames(1);
    }
}

TEST_F(ServicePagesTest, AnAnsweredQuestionIsNotAskedAgain) {
    // A recorded no counts as an answer just as a yes does.
    Consent::Record(false);
    Start();
    ASSERT_TRUE(run.RunUntil([this] { return StartupSettled(); }, 10));
    // Goes on well past the start-up, so a question that comes late is caught too.
    run.RunFrames(300);
    EXPECT_NE(Page(), "Consent");
}

// A new player starts in the first level: the reminder waits for the main screen, then opens there.
TEST_F(ServicePagesTest, AReminderTheDesktopCannotShowOpensInTheGameOnTheMainScreen) {
    // Settles consent before the scene is built, so no question stands in the way of the first
    // level.
    Consent::FixForRun(false);
    game = &BuildScene({});
    ASSERT_TRUE(run.RunUntil([this] { return StartupSettled() && CPanel::uiAnimation == 0; }, 10));
    // Either page means the first level is in play, so the test accepts both.
    ASSERT_TRUE(run.RunUntil([] { return Page() == "Tutorial" || Page() == "Field"; }, 10)) << Page();
    ShowReminderInGame("A bonus is waiting", "Come back!");
    run.RunFor(3);
    EXPECT_NE(Page(), "Reminder") << "a level in play is not interrupted";
    TestScene().pages->ShowPage("MainUI");
    ASSERT_TRUE(run.RunUntil([] { return Page() == "Reminder"; }, 5));
    EXPECT_EQ(TestScene().pages->gameObject->Find("Reminder/Window/Message")->GetComponent<Text>()->text,
              "Come back!");
    // Gives the page time to finish opening before its button is tapped.
    run.RunFrames(60);
    Tap("Reminder/Window/Ok");
    EXPECT_TRUE(run.RunUntil([&] { return Page() == "MainUI"; }, 5)) << Page();
}

}  // namespace
