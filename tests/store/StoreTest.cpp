/*
 * Tests the store assistant inside the whole scene, with a scripted payment store whose answers
 * the test gives. A purchase starts with a tap on a Buy button and waits until the test calls
 * Answer; coins, goods, page and the purchases still held by the store are then checked. Restart
 * throws the scene away but keeps the prefs and the payment store, which is how the tests show
 * that a paid purchase is granted once across crashes, deferred approvals and a change of
 * progress. Purchases paid with coins are tested apart from those paid with money.
 */
#include <algorithm>
#include <memory>
#include <string>

#include "SceneFixture.h"
#include "EngineFixture.h"
#include "utils/GameContext.h"
#include "app/Scene.h"
#include "board/SessionAssistant.h"
#include "cloud/CloudClient.h"
#include "platform/engine/Button.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Text.h"
#include "platform/services/AnalyticsSink.h"
#include "platform/services/MemoryPrefsStore.h"
#include "platform/services/ScriptedPaymentStore.h"
#include "play_ui/BoosterButton.h"
#include "profile/AchievementManager.h"
#include "profile/ProfileAssistant.h"
#include "profile/TarselPrefs.h"
#include "profile/UserProfileUtils.h"
#include "screens/CPanel.h"
#include "screens/ItemCounter.h"
#include "screens/UIAssistant.h"
#include "services/Consent.h"
#include "services/TrackingAssistant.h"
#include "store/StoreAssistant.h"

namespace {

using Result = PaymentStore::Result;

// The whole scene on a scripted store that knows the catalogue's products at their dollar prices.
class Store : public EngineTest {
protected:
    // StartGame sets this again for each scene, so a copy taken before Restart would point at the
    // old one.
    GameContext* game = nullptr;  // the scene's
    void SetUp() override {
        TarselPrefs::Use(prefs);
        // Filled in before StartGame, so the store can already name its products when the scene
        // asks for them.
        for (const char* id : {"coins_500", "coins_1400", "bundle_starter"})
            payments->products.push_back(
                {.id = id, .availableToPurchase = true, .localizedPrice = 1, .isoCurrencyCode = "USD"});
        StartGame();
    }
    void StartGame() {
        // The scene is handed the fixture's own payment store, so after Restart the new scene
        // meets the purchases the old one left there.
        game = &BuildScene({}, {.store = payments});
        SessionAssistant::main->TestMode = true;
        run.RunFrames(3);
    }
    // The game dies and starts again on the same device and the same store account.
    void Restart() {
        // Only the scene goes. The prefs and the payment store belong to the fixture and stay,
        // like a device and an account. A frame runs after the destruction, before the new scene
        // is built.
        for (auto& root : Engine::current().roots()) GameObject::Destroy(root.get());
        run.RunFrames(1);
        StartGame();
    }
    static UserProfile& profile() { return TestScene().profile->local_profile; }
    static StoreAssistant& store() { return *StoreAssistant::main; }
    static std::string Page() { return TestScene().pages->CurrentPage.value_or(""); }
    void Show(const std::string& page) {
        // Waits until no panel is moving before it asks for another page; the half second
        // afterwards gives the new page time to settle, so taps land on its final layout.
        ASSERT_TRUE(run.RunUntil([] { return CPanel::uiAnimation == 0; }, 2));
        TestScene().pages->ShowPage(page);
        run.RunFor(0.5f);
    }
    void Stack(const std::string& page) {
        ASSERT_TRUE(run.RunUntil([] { return CPanel::uiAnimation == 0; }, 2));
        // Puts the page above the current one, where Show changes the current page itself. The
        // booster test relies on this when it expects to land on "Field" again.
        TestScene().pages->StackPage(page, true);
        run.RunFor(0.5f);
    }
    static Button* ButtonAt(const std::string& page, const std::string& path) {
        GameObject* o = GameObject::FindInScene(page)->Find(path);
        // Gives null for a path that is not there, and Tap uses its button unchecked, so pass it
        // only paths the page has.
        return o ? o->GetComponent<Button>() : nullptr;
    }
    static void Tap(Button* button) {
        EventSystem::Tap(button->GetComponent<RectTransform>()->CanvasRect().center());
    }
    // Progress is kept as a running total, so tests compare the difference before and after a
    // purchase.
    static float PayCount() {
        return AchievementManager::instance->GetAchieveProgress(AchievementManager::PAY_COUNT);
    }
    // The loading panel is up while a purchase waits for the store's answer and gone after it.
    static bool Busy() { return TestScene().pages->GetPanelVisible("LoadingSimple"); }
    // Buys a coin pack from the coin store, as the player taps it.
    void BuyOnStoreCoin(const std::string& product) {
        Show("MainUI");
        Stack("StoreCoin");
        Tap(ButtonAt("StoreCoin", "Window/" + product + "/Buy"));
        // Stops after two frames with the purchase still unanswered, so the caller can look at the
        // waiting state and must then call Answer.
        run.RunFrames(2);
    }
    std::shared_ptr<MemoryPrefsStore> prefs = std::make_shared<MemoryPrefsStore>();
    std::shared_ptr<ScriptedPaymentStore> payments = std::make_shared<ScriptedPaymentStore>();
};

TEST_F(Store, PricesAreTheDollarTiersUntilTheStoreTellsTheLocalOnes) {
    // Whole amounts show no decimals, 12.5 gets no closing zero, and 1234567.05 keeps the zero
    // inside its decimals. The cases with the marks swapped turn 1,200 into 1.200 and 12.5 into
    // 12,5.
    struct Case {
        char group, decimal;
        double price;
        const char* text;
    } cases[] = {{',', '.', 1200, "EUR 1,200"},
                 {',', '.', 12.5, "EUR 12.5"},
                 {',', '.', 3, "EUR 3"},
                 {',', '.', 0.99, "EUR 0.99"},
                 {'.', ',', 1200, "EUR 1.200"},
                 {'.', ',', 12.5, "EUR 12,5"},
                 {',', '.', 1234567.05, "EUR 1,234,567.05"}};
    // SetUp's scene has already been given prices by the store. Starting again with a store that
    // does not answer leaves the built-in dollar tiers, which are checked first.
    payments->answerInitialize = false;
    Restart();
    EXPECT_EQ(store().GetLocalizationPrice("coins_500"), "USD 0.99");
    EXPECT_EQ(store().GetLocalizationPrice("no_such_product"), "N/A");
    for (const Case& c : cases) {
        // Set before UpdatePrices, so the marks are in force whether the text is made there or
        // when it is read.
        StoreAssistant::groupMark = c.group;
        StoreAssistant::decimalMark = c.decimal;
        store().UpdatePrices({{.id = "coins_500",
                               .availableToPurchase = true,
                               .localizedPrice = c.price,
                               .isoCurrencyCode = "EUR"}});
        EXPECT_EQ(store().GetLocalizationPrice("coins_500"), c.text);
    }
    // The marks are static and outlive the scene, so they are put back for the tests that follow.
    StoreAssistant::groupMark = ',';
    StoreAssistant::decimalMark = '.';
    EXPECT_EQ(store().GetLocalizationPrice("coins_1400"), "USD 1.99");  // the store said nothing of it
}

TEST_F(Store, CoinPurchasesNeverTakeTheCoinsBelowZero) {
    // The cases sit around the price: 250 coins pay 250 and leave 0, while 249 do not and stay
    // 249. A price of 0 can be paid with no coins at all.
    struct Case {
        int coins, price;
        bool bought;
    } cases[] = {{300, 250, true}, {250, 250, true}, {249, 250, false}, {0, 0, true}};
    for (const Case& c : cases) {
        profile()["coins"] = c.coins;
        int hints = profile()["hint"];
        // Asked before Purchase takes the coins, so both calls judge the same balance and must
        // agree. Asked afterwards, 300 coins less 250 would leave 50 and the answer would differ.
        EXPECT_EQ(StoreAssistant::CanPurchase(*game, c.price), c.bought) << c.coins;
        EXPECT_EQ(StoreAssistant::Purchase(*game, c.price, "hint", {{"hint", 3}}), c.bought) << c.coins;
        EXPECT_EQ(profile()["coins"], c.bought ? c.coins - c.price : c.coins);
        EXPECT_EQ(profile()["hint"], hints + (c.bought ? 3 : 0));
        EXPECT_GE(profile()["coins"], 0);
    }
}

TEST_F(Store, TheBoosterStoreSellsTheBoosterAskedForAndGoesBack) {
    Show("Field");
    // Static, and set before the page opens, because it decides which offer the booster store
    // shows.
    BoosterButton::boosterSelectedId = "hint";
    // The offer costs 250 for three hints. With 100 coins nothing is taken and the coin store
    // opens; with 1000 the purchase leaves 750 and returns to the field.
    for (int coins : {100, 1000}) {
        profile()["coins"] = coins;
        int hints = profile()["hint"];
        Stack("StoreBooster");
        GameObject* offers = GameObject::FindInScene("StoreBooster")->Find("Window/StoreBoosterTab");
        for (auto& offer : offers->children())
            EXPECT_EQ(offer->activeSelf(), offer->name == "Offer_hint") << offer->name;
        Tap(ButtonAt("StoreBooster", "Window/StoreBoosterTab/Offer_hint/Buy"));
        run.RunFor(0.5f);
        if (coins < 250) {
            EXPECT_EQ(Page(), "StoreCoin");  // too few coins: the coin store opens above
            EXPECT_EQ(profile()["coins"], coins);
            EXPECT_EQ(profile()["hint"], hints);
            // Returns to the field, so the second pass opens the booster store from the same page
            // as the first.
            Show("Field");
        } else {
            EXPECT_EQ(Page(), "Field");
            EXPECT_EQ(profile()["coins"], coins - 250);
            EXPECT_EQ(profile()["hint"], hints + 3);
        }
    }
}

// The corner of a booster's button: its count while the player has some, a "+" at none.
TEST_F(Store, ABoosterButtonShowsItsCountOrAPlusAtNone) {
    Show("Field");
    GameObject* hint = GameObject::FindInScene("Field")->Find("Boosters/Hint");
    ASSERT_NE(hint, nullptr);
    // Going from 0 to 2 and back to 0 tests both changes: the count must appear, and the plus must
    // come back.
    for (int count : {0, 2, 0}) {
        SCOPED_TRACE(count);
        profile()["hint"] = count;
        // The count was written straight into the profile, so the counters have to be told to read
        // it again.
        ItemCounter::RefreshAll();
        run.RunFrames(1);
        // Asks activeInHierarchy because the badge counts as hidden when a parent such as "Some"
        // is switched off, even if its own flag is still on.
        EXPECT_EQ(hint->Find("Some/Badge")->activeInHierarchy(), count > 0);
        EXPECT_EQ(hint->Find("None/Badge")->activeInHierarchy(), count == 0);
        if (count > 0) {
            EXPECT_EQ(hint->Find("Some/Badge/Count")->GetComponent<Text>()->text, "2");
        }
    }
}

// A coin pack bought from the coin store, answered by the store as the case says.
TEST_F(Store, ARealMoneyPurchasePaysOnlyOnSuccessAndExactlyOnce) {
    struct Case {
        Result answer;
        int coins;  // added to the player's
        const char* page;
    } cases[] = {{Result::Success, 500, "PurchaseSuccessful"},
                 {Result::Cancelled, 0, "StoreCoin"},
                 {Result::Failed, 0, "StoreCoin"},
                 {Result::Deferred, 0, "StoreCoin"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        int coins = profile()["coins"];
        float pays = PayCount();
        // Goes through MainUI to the coin store each time, so the thanks page left by the Success
        // case does not get in the way of the next one.
        ASSERT_NO_FATAL_FAILURE(BuyOnStoreCoin("coins_500"));
        EXPECT_TRUE(Busy());
        EXPECT_EQ(payments->purchases.back(), "coins_500");
        payments->Answer(c.answer);
        run.RunFor(1);
        EXPECT_FALSE(Busy());
        EXPECT_EQ(profile()["coins"], coins + c.coins);
        // The payment count rises by one for a paid purchase and stays put for the other answers;
        // the coins of the case serve as the flag.
        EXPECT_EQ(PayCount() - pays, c.coins ? 1 : 0);
        EXPECT_EQ(Page(), c.page);
        EXPECT_TRUE(payments->kept.empty());  // a paid purchase is consumed once its goods are kept
    }
    // The deferred purchase is approved later: its goods come once.
    int coins = profile()["coins"];
    // This is the purchase the last case of the loop left deferred, so Deferred must be among the
    // answers before this point.
    payments->ApproveDeferred("coins_500");
    run.RunFrames(2);
    EXPECT_EQ(profile()["coins"], coins + 500);
    // After a restart the sum must be the same: the grant was saved, and the store has nothing
    // left to give again.
    Restart();
    EXPECT_EQ(profile()["coins"], coins + 500);
}

TEST_F(Store, ABundleGrantsEveryGoodItHolds) {
    // A copy, since profile() gives a reference to the live profile, which would change along with
    // the purchase.
    UserProfile before = profile();
    ASSERT_NO_FATAL_FAILURE(BuyOnStoreCoin("bundle_starter"));
    payments->Answer(Result::Success);
    run.RunFor(1);
    for (auto [key, count] : {std::pair{"coins", 1000}, {"redo", 3}, {"hint", 3}, {"shuffle", 3}})
        EXPECT_EQ(profile()[key], before[key] + count) << key;
    // The thanks page names each good with its count after it, "Hint x3".
    const std::string& thanks =
        GameObject::FindInScene("PurchaseSuccessful")->Find("Window/Goods")->GetComponent<Text>()->text;
    // The newline in the searched text means the good must start a line of its own, after some
    // earlier text.
    EXPECT_NE(thanks.find("\nHint x3"), std::string::npos) << thanks;
}

// Analytics hears of every good once, when it is granted: not again when the store gives the same
// purchase back, and once for a deferred purchase approved later.
TEST_F(Store, EachGoodOfAPurchaseIsReportedOnce) {
    // Set before the tracking object is initialised. It is a static setting, so the end of the
    // test sets it to false again.
    Consent::FixForRun(true);
    auto events = std::make_shared<RecordingSink>(), attribution = std::make_shared<RecordingSink>();
    GameObject::Create("Tracking")
        ->AddComponent<TrackingAssistant>(
            TrackingAssistant::Options{.events = events, .attribution = attribution}, *game)
        ->Initialize();
    run.RunFrames(2);
    // Starting up may report events of its own; clearing both sinks leaves only those of the
    // purchases below.
    events->events.clear();
    attribution->events.clear();

    // The goods are granted, but the store does not hear of the consume and so still holds the
    // purchase. That is what lets the next Initialize bring it back.
    payments->loseConsumes = true;
    ASSERT_NO_FATAL_FAILURE(BuyOnStoreCoin("bundle_starter"));
    payments->Answer(Result::Success);
    run.RunFor(1);
    payments->loseConsumes = false;
    payments->Initialize({});  // the unconsumed purchase comes back, as after a crash
    run.RunFrames(2);
    ASSERT_NO_FATAL_FAILURE(BuyOnStoreCoin("coins_500"));
    payments->Answer(Result::Deferred);
    run.RunFor(1);
    payments->ApproveDeferred("coins_500");
    run.RunFrames(2);

    // Without a good it counts events by name alone. With one, the event must also say it was
    // earned from "store_coin" and be of that type; a missing member reads as empty text and does
    // not match.
    auto count = [](const RecordingSink& sink, const std::string& name, const std::string& good = "") {
        return std::count_if(sink.events.begin(), sink.events.end(), [&](const AnalyticsEvent& e) {
            return e.name == name && (good.empty() || (e.params.value("ITEM_EARNED_BY", "") == "store_coin" &&
                                                       e.params.value("ITEM_EARNED_TYPE", "") == good));
        });
    };
    EXPECT_EQ(count(*events, "ITEM_EARNED", "coins"), 2);  // the bundle's and the pack's
    for (const char* good : {"redo", "hint", "shuffle"})
        EXPECT_EQ(count(*events, "ITEM_EARNED", good), 1) << good;
    // Three deliveries reach the game: the bundle, the same bundle again, and the deferred pack.
    // The repeat must not be reported, which leaves two.
    EXPECT_EQ(count(*events, "PURCHASES"), 2);
    EXPECT_EQ(count(*attribution, "IAP_BUNDLE_STARTER"), 1);
    EXPECT_EQ(count(*attribution, "IAP_COINS_500"), 1);
    EXPECT_TRUE(payments->kept.empty());
    Consent::FixForRun(false);
}

TEST_F(Store, APurchaseApprovedAsTheGameDiesIsGrantedOnceAtTheNextStart) {
    // In the first case the new start makes the grant, in the second it has already been made and
    // must not be repeated. Either way the sum ends 500 higher.
    struct Case {
        const char* when;
        bool heard;        // the game heard of the approval and kept the goods
        bool consumeLost;  // but died before the store heard of the consume
    } cases[] = {{"before the game heard", false, false}, {"between keeping and consuming", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        int coins = profile()["coins"];
        if (c.heard) {
            payments->loseConsumes = c.consumeLost;
            ASSERT_NO_FATAL_FAILURE(BuyOnStoreCoin("coins_500"));
            payments->Answer(Result::Success);
            run.RunFor(1);
            EXPECT_EQ(profile()["coins"], coins + 500);
        } else {
            // The store holds an approved purchase that the running game was not told about, so
            // the coins can come only from the restart below.
            payments->ApproveUnheard("coins_500");
        }
        // Must be off before Restart: the new start then gets its consume through, and the store's
        // list of kept purchases can become empty.
        payments->loseConsumes = false;
        Restart();
        EXPECT_EQ(profile()["coins"], coins + 500);
        EXPECT_TRUE(payments->kept.empty());
        // A second start finds nothing left to grant, which shows that the first one finished the
        // purchase.
        Restart();
        EXPECT_EQ(profile()["coins"], coins + 500);
    }
}

// The player keeps the other device's progress, which never heard of a purchase made here.
TEST_F(Store, APurchaseOfTheSideAChoiceDropsComesAlongOnce) {
    // Taken before the purchase, this stands for the other device's progress; the one taken after
    // it is the side that will be dropped.
    const nlohmann::json before = CloudClient::Snapshot();
    const int coins = profile()["coins"];
    ASSERT_NO_FATAL_FAILURE(BuyOnStoreCoin("coins_500"));
    payments->Answer(Result::Success);
    run.RunFor(1);
    const nlohmann::json bought = CloudClient::Snapshot();

    CloudClient::Replace(before);
    // Replace changes what is stored, while the running profile still has the 500 coins. Reading
    // it again from the device brings it back to the old sum.
    profile() = UserProfileUtils::ReadProfileFromDevice();
    ASSERT_EQ(profile()["coins"], coins);
    for (int i = 0; i < 2; ++i) {  // the same purchase brought again grants nothing
        store().KeepPurchasesOf(bought);
        EXPECT_EQ(profile()["coins"], coins + 500);
    }
    // Starts from the stored data, so the purchase that was carried over must have been saved
    // along with its coins.
    Restart();
    EXPECT_EQ(profile()["coins"], coins + 500);
    store().KeepPurchasesOf(before);  // the dropped side bought nothing this one lacks
    EXPECT_EQ(profile()["coins"], coins + 500);
}

}  // namespace
