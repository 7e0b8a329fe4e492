#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/engine/Resources.h"
#include "platform/services/SandboxPaymentStore.h"

namespace {

using Result = PaymentStore::Result;

const char* const kCatalogue = R"({
  "products": [
    {"id": "pouch", "tier": 2, "title": "Pouch of coins"},
    {"id": "chest", "tier": 4, "title": "Chest of coins"},
    {"id": "retired", "tier": 0, "title": "Gone"}
  ],
  "currencies": {"USD": {"rate": 1, "decimals": 2}, "EUR": {"rate": 0.93, "decimals": 2},
                 "KRW": {"rate": 1350, "decimals": 0}}
})";

// A sandbox store on a state file of its own, with everything it says written down.
class SandboxStore : public testing::Test {
protected:
    struct Finished {
        StoreTransaction transaction;
        Result result;
    };

    SandboxPaymentStore& Open(SandboxPaymentStore::Options options = {}) {
        if (options.catalogue.empty()) options.catalogue = kCatalogue;
        options.stateFile = folder / "sandbox_store.json";
        finished.clear();
        products.reset();
        failure.reset();
        store = std::make_unique<SandboxPaymentStore>(std::move(options));
        store->SetListener({
            .initialized = [this](const std::vector<StoreProduct>& p) { products = p; },
            .initializeFailed = [this](const std::string& reason) { failure = reason; },
            .purchaseFinished =
                [this](const StoreTransaction& t, Result r) {
                    finished.push_back({t, r});
                },
        });
        store->Initialize({"pouch", "chest", "retired", "unknown"});
        store->Poll(0);
        return *store;
    }
    // Buys a product and answers the sheet as the player would.
    void Buy(const std::string& id, Result answer) {
        store->Purchase(id);
        store->Poll(0);
        ASSERT_TRUE(store->asking());
        EXPECT_EQ(store->asking()->product.id, id);
        store->Answer(answer);
        store->Poll(0);
        EXPECT_FALSE(store->asking());
    }

    TempFolder folder;
    std::unique_ptr<SandboxPaymentStore> store;
    std::vector<Finished> finished;
    std::optional<std::vector<StoreProduct>> products;
    std::optional<std::string> failure;
};

TEST_F(SandboxStore, PricesTheCatalogueInTheAskedCurrencyAndOnlyTheKnownProducts) {
    struct Case {
        const char* currency;
        const char* reported;  // an unknown currency falls back to dollars
        double pouch, chest;
    } cases[] = {
        {"USD", "USD", 2, 4}, {"EUR", "EUR", 1.86, 3.72}, {"KRW", "KRW", 2700, 5400}, {"XYZ", "USD", 2, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.currency);
        Open({.currency = c.currency});
        ASSERT_TRUE(products);
        EXPECT_FALSE(failure);
        ASSERT_EQ(products->size(), 3u);  // "unknown" is not in the catalogue
        EXPECT_EQ((*products)[0].id, "pouch");
        EXPECT_EQ((*products)[0].title, "Pouch of coins");
        EXPECT_DOUBLE_EQ((*products)[0].localizedPrice, c.pouch);
        EXPECT_DOUBLE_EQ((*products)[1].localizedPrice, c.chest);
        for (const StoreProduct& p : *products) EXPECT_EQ(p.isoCurrencyCode, c.reported);
        EXPECT_TRUE((*products)[0].availableToPurchase);
        EXPECT_FALSE((*products)[2].availableToPurchase);  // a product without a price is not sold
    }
}

// The catalogue the game ships with: every product is sold, at a price in every currency it lists.
TEST_F(SandboxStore, TheShippedCatalogueSellsEveryProduct) {
    Resources::SetRoot(std::string(QUORLIN_SOURCE_DIR) + "/assets");
    const std::string shipped = Resources::LoadText("JsonData/StoreCatalogue.json").value_or("");
    for (const char* currency : {"USD", "EUR", "KRW"}) {
        SCOPED_TRACE(currency);
        SandboxPaymentStore sandbox({.catalogue = shipped, .currency = currency});
        EXPECT_EQ(sandbox.catalogueError(), "");
        std::vector<StoreProduct> known;
        sandbox.SetListener({.initialized = [&](const std::vector<StoreProduct>& p) { known = p; },
                             .initializeFailed = {},
                             .purchaseFinished = {}});
        sandbox.Initialize({"coins_500", "coins_8500", "bundle_starter", "bundle_master"});
        sandbox.Poll(0);
        ASSERT_EQ(known.size(), 4u);
        for (const StoreProduct& p : known) {
            EXPECT_TRUE(p.availableToPurchase) << p.id;
            EXPECT_GT(p.localizedPrice, 0) << p.id;
            EXPECT_EQ(p.isoCurrencyCode, currency) << p.id;
        }
    }
}

TEST_F(SandboxStore, EachAnswerOnTheSheetEndsThePurchaseAsARealStoreWould) {
    struct Case {
        Result answer;
        bool charged;  // with a transaction kept until it is consumed
    } cases[] = {{Result::Success, true}, {Result::Cancelled, false}, {Result::Failed, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        Open();
        ASSERT_NO_FATAL_FAILURE(Buy("pouch", c.answer));
        ASSERT_EQ(finished.size(), 1u);
        EXPECT_EQ(finished[0].result, c.answer);
        EXPECT_EQ(finished[0].transaction.productId, "pouch");
        EXPECT_EQ(finished[0].transaction.id.empty(), !c.charged);

        // The next start gives back a purchase that was never consumed, and nothing else.
        Open();
        ASSERT_EQ(finished.size(), c.charged ? 1u : 0u);
        if (!c.charged) continue;
        const StoreTransaction given = finished[0].transaction;
        EXPECT_EQ(finished[0].result, Result::Success);
        store->Consume(given.id);
        Open();
        EXPECT_TRUE(finished.empty());
    }
}

TEST_F(SandboxStore, EveryPurchaseGetsItsOwnTransaction) {
    Open();
    ASSERT_NO_FATAL_FAILURE(Buy("pouch", Result::Success));
    ASSERT_NO_FATAL_FAILURE(Buy("pouch", Result::Success));
    ASSERT_EQ(finished.size(), 2u);
    EXPECT_NE(finished[0].transaction.id, finished[1].transaction.id);
    store->Consume(finished[0].transaction.id);
    Open();
    ASSERT_EQ(finished.size(), 1u);  // only the one not consumed comes back
}

TEST_F(SandboxStore, ADeferredPurchaseIsApprovedLaterOnceEvenAfterARestart) {
    for (bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "across a restart" : "in the same run");
        Open({.deferredApprovalSeconds = 10});
        ASSERT_NO_FATAL_FAILURE(Buy("chest", Result::Deferred));
        ASSERT_EQ(finished.size(), 1u);
        EXPECT_EQ(finished[0].result, Result::Deferred);
        store->Consume(finished[0].transaction.id);  // a deferred purchase cannot be consumed yet
        store->Poll(6);
        if (restart) {
            Open({.deferredApprovalSeconds = 10});
            EXPECT_TRUE(finished.empty());  // still waiting for approval
        }
        store->Poll(restart ? 11 : 5);  // a restart waits the whole while again
        store->Poll(0);
        ASSERT_EQ(finished.size(), restart ? 1u : 2u);
        const StoreTransaction approved = finished.back().transaction;
        EXPECT_EQ(finished.back().result, Result::Success);
        EXPECT_EQ(approved.productId, "chest");
        store->Poll(30);
        EXPECT_EQ(finished.size(), restart ? 1u : 2u);  // approved once
        store->Consume(approved.id);
        Open();
        EXPECT_TRUE(finished.empty());
    }
}

TEST_F(SandboxStore, AFixedAnswerIsGivenAfterTheSheetShowedAMoment) {
    Open({.answer = Result::Cancelled, .answerSeconds = 1});
    store->Purchase("pouch");
    store->Poll(0.5f);
    EXPECT_TRUE(store->asking());
    EXPECT_TRUE(finished.empty());
    store->Poll(0.6f);
    store->Poll(0);
    EXPECT_FALSE(store->asking());
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].result, Result::Cancelled);
}

TEST_F(SandboxStore, PurchasesThatCannotBeOfferedFailWithoutTheSheet) {
    struct Case {
        const char* what;
        const char* product;
    } cases[] = {{"unknown", "unknown"}, {"without a price", "retired"}, {"while another asks", "chest"}};
    Open();
    store->Purchase("pouch");  // stays on the sheet
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        finished.clear();
        store->Purchase(c.product);
        store->Poll(0);
        ASSERT_EQ(finished.size(), 1u);
        EXPECT_EQ(finished[0].result, Result::Failed);
        EXPECT_EQ(finished[0].transaction.productId, c.product);
        EXPECT_EQ(store->asking()->product.id, "pouch");
    }

    // Before the store has come up nothing can be bought.
    store = std::make_unique<SandboxPaymentStore>(SandboxPaymentStore::Options{.catalogue = kCatalogue});
    finished.clear();
    store->SetListener({.initialized = {},
                        .initializeFailed = {},
                        .purchaseFinished = [this](const StoreTransaction& t, Result r) {
                            finished.push_back({t, r});
                        }});
    store->Purchase("pouch");
    store->Poll(0);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].result, Result::Failed);
    EXPECT_FALSE(store->asking());
}

TEST_F(SandboxStore, ADamagedCatalogueFailsToComeUpWithItsReasonAndSellsNothing) {
    struct Case {
        const char* what;
        const char* text;
        const char* reason;
    } cases[] = {{"cut short", R"({"products": [{"id": "pouch", "ti)", "not JSON"},
                 {"not an object", "[1, 2]", "no \"products\" list"},
                 {"products not a list", R"({"products": {"id": "pouch"}})", "no \"products\" list"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open({.catalogue = c.text});
        EXPECT_NE(store->catalogueError().find(c.reason), std::string::npos) << store->catalogueError();
        ASSERT_TRUE(failure);
        EXPECT_EQ(*failure, store->catalogueError());
        EXPECT_NE(failure->find("catalogue"), std::string::npos);
        EXPECT_FALSE(products);
        store->Purchase("pouch");
        store->Poll(0);
        ASSERT_EQ(finished.size(), 1u);
        EXPECT_EQ(finished[0].result, Result::Failed);
    }
}

}  // namespace
