/*
 * Plays purchases on the desktop's sandbox store with the whole scene running. AskFor opens the
 * coin store and taps a pack, which brings up the test purchase sheet; a test then taps one of the
 * sheet's buttons and checks the sheet, the coins and the page. Approve pays at once, Defer pays
 * after a wait, and Cancel and Fail pay nothing. Each test starts with new in-memory prefs and
 * without the store's file.
 */
#include <filesystem>
#include <memory>
#include <string>

#include "SceneFixture.h"
#include "EngineFixture.h"
#include "app/Scene.h"
#include "board/SessionAssistant.h"
#include "platform/engine/Button.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Text.h"
#include "platform/services/MemoryPrefsStore.h"
#include "profile/ProfileAssistant.h"
#include "profile/TarselPrefs.h"
#include "screens/CPanel.h"
#include "screens/ItemCounter.h"
#include "screens/LocalizationAssistant.h"
#include "screens/UIAssistant.h"

namespace {

// The whole scene on the desktop's sandbox store, the player answering its test purchase sheet.
class SandboxPurchaseSheet : public EngineTest {
protected:
    void SetUp() override {
        // This file lies on disk and would carry purchases of an earlier test into the new scene,
        // so it goes before the scene is built.
        std::filesystem::remove(Application::persistentDataPath() / "sandbox_store.json");
        // Put in place before BuildScene, so the scene reads its profile from this test's own
        // store and not from the one used before.
        TarselPrefs::Use(prefs);
        BuildScene();
        SessionAssistant::main->TestMode = true;
        run.RunFrames(3);
    }
    static int Coins() { return TestScene().profile->local_profile["coins"]; }
    static std::string Page() { return TestScene().pages->CurrentPage.value_or(""); }
    // Looked up anew at each call. It must be found while hidden too, since the tests ask it for
    // activeSelf after it has closed.
    static GameObject* Sheet() { return GameObject::FindInScene("SandboxStore")->Find("TestPurchase"); }
    static std::string TextAt(GameObject* root, const std::string& path) {
        GameObject* o = root->Find(path);
        // A missing object gives "(none)", so the comparison fails with a readable text and the
        // test does not crash on a null pointer.
        return o ? o->GetComponent<Text>()->text : "(none)";
    }
    static void Tap(GameObject* o) {
        EventSystem::Tap(o->GetComponent<RectTransform>()->CanvasRect().center());
    }
    // Opens the coin store and taps a pack's price: the sheet asks.
    void AskFor(const std::string& product) {
        ASSERT_TRUE(run.RunUntil([] { return CPanel::uiAnimation == 0; }, 2));
        // Going to MainUI first gives each purchase the same start, also after an approval that
        // left the thanks page open.
        TestScene().pages->ShowPage("MainUI");
        run.RunFor(0.5f);
        TestScene().pages->StackPage("StoreCoin", true);
        run.RunFor(0.5f);
        Tap(GameObject::FindInScene("StoreCoin")->Find("Window/" + product + "/Buy"));
        run.RunFrames(3);
        ASSERT_TRUE(Sheet()->activeSelf());
    }
    std::shared_ptr<MemoryPrefsStore> prefs = std::make_shared<MemoryPrefsStore>();
};

TEST_F(SandboxPurchaseSheet, EachButtonEndsThePurchaseAndOnlyApprovePays) {
    struct Case {
        const char* button;
        int coins;
        const char* page;
    } cases[] = {
        {"Cancel", 0, "StoreCoin"}, {"Fail", 0, "StoreCoin"}, {"Approve", 500, "PurchaseSuccessful"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Read anew for each case, so the expected sum is counted from what the earlier cases
        // left.
        const int before = Coins();
        ASSERT_NO_FATAL_FAILURE(AskFor("coins_500"));
        EXPECT_EQ(TextAt(Sheet(), "Sheet/Product"), "Pouch of coins");
        EXPECT_EQ(TextAt(Sheet(), "Sheet/Price"), "USD 0.99");
        Tap(Sheet()->Find(std::string("Sheet/") + c.button));
        run.RunFor(1);
        EXPECT_FALSE(Sheet()->activeSelf());
        EXPECT_EQ(Coins(), before + c.coins);
        EXPECT_EQ(Page(), c.page);
        run.RunFor(ItemCounter::countUpSeconds);  // the counter counts up to the new coins
        // The label is compared after Cancel and Fail as well, where it must still show the
        // unchanged sum.
        EXPECT_EQ(TextAt(GameObject::FindInScene("StoreCoin"), "Window/Coins/Count"),
                  std::to_string(Coins()));
    }
}

TEST_F(SandboxPurchaseSheet, NamesTheProductInThePlayersLanguage) {
    LocalizationAssistant::main->LearnLanguage(SystemLanguage::Korean);
    ASSERT_NO_FATAL_FAILURE(AskFor("coins_1400"));
    EXPECT_EQ(TextAt(Sheet(), "Sheet/Product"), "코인 자루");
    // Ends the open purchase before the language is switched back, so the sheet does not stay up.
    Tap(Sheet()->Find("Sheet/Cancel"));
    run.RunFor(1);
    LocalizationAssistant::main->LearnLanguage(SystemLanguage::English);
}

TEST_F(SandboxPurchaseSheet, ADeferredPurchasePaysOnceWhenItIsApproved) {
    const int before = Coins();
    ASSERT_NO_FATAL_FAILURE(AskFor("coins_500"));
    Tap(Sheet()->Find("Sheet/Defer"));
    run.RunFor(1);
    EXPECT_FALSE(Sheet()->activeSelf());
    // One second after Defer the sheet is gone but nothing is paid: closing the sheet is not yet
    // an approval.
    EXPECT_EQ(Coins(), before);
    run.RunFor(20);  // someone approves it
    EXPECT_EQ(Coins(), before + 500);
    // A second wait as long as the first gives a repeated payment time to show. The total must
    // stay at 500 more, not 1000.
    run.RunFor(20);
    EXPECT_EQ(Coins(), before + 500);
}

}  // namespace
