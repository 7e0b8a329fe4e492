#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Component.h"
#include "platform/services/PaymentStore.h"
#include "utils/GameContext.h"

// The store: spends coins on goods, keeps the catalogue of real-money products with their local
// prices, buys them through the payment store and grants their goods exactly once, however the
// program ends in between, and reports every purchase to analytics.
class StoreAssistant : public Component {
public:
    using Goods = std::map<std::string, int>;  // item key to count

    // A real-money product of the catalogue.
    struct IAP {
        std::string id;          // used in the game and on the buttons
        std::string sku;         // the product's identifier on the stores
        std::string eventToken;  // names its attribution event
        float tier = 0;          // the price in US dollars, until local prices are known
        std::string title;
        Goods goods;
        int bonusCoins = 0;  // of the coins, this many are a bonus (shown only)
    };
    // Goods sold for coins.
    struct CoinOffer {
        std::string goodId;
        int price = 0;
        Goods goods;
    };
    struct Catalogue {
        std::vector<IAP> iaps;
        std::vector<CoinOffer> coinOffers;
    };
    // The catalogue from its JSON text ("products" and "coinOffers"); entries that do not read are left out.
    static Catalogue ReadCatalogue(const std::string& json);

    // DEFERRED: the purchase waits for someone's approval; its goods come when it is approved.
    enum class IAPStatus { WAITFORRESULT = 0, SUCCESS = 1, FAIL = 2, DEFERRED = 3 };

    struct Options {
        std::shared_ptr<PaymentStore> store;
        Catalogue catalogue;
    };

    // The purchases whose goods are kept, stored with the goods in the same write (a JSON list of
    // {"id": transaction, "product": product}; older lists hold bare transaction ids), so a
    // purchase the store gives back again is not granted twice.
    static constexpr const char* keyGrantedPurchases = "pf_iap_granted";

    static StoreAssistant* main;
    // The marks of prices: group and decimal; the program sets them from the desktop's locale.
    static char groupMark, decimalMark;

    StoreAssistant(Options options, const GameContext& game);

    std::vector<IAP> iaps;
    std::vector<CoinOffer> coinOffers;
    std::map<std::string, double> marketItemPrices;
    std::string localcurrency = "USD";
    IAPStatus iapstatus = IAPStatus::FAIL;
    std::string lastGranted;  // the product whose goods came last (the thanks page shows them)

    // True when the player of game has the coins; otherwise the coin store opens above the page.
    static bool CanPurchase(const GameContext& game, int seedsCount);
    // Spends the coins and grants the goods; refuses (false, nothing changed) when the coins are short.
    static bool Purchase(const GameContext& game, int seedsCount, const std::string& goodId, const Goods& goods);

    // Buys a real-money product under the busy panel; its goods come in the store's completion.
    // The callback hears whether it was bought now; showprepage shows the thanks after it.
    Routine OnPurchaseIAP(std::string id, bool showprepage, std::function<void(bool)> callback);
    // The price text: the local price with its currency, else the dollar tier, else "N/A".
    std::string GetLocalizationPrice(const std::string& goodId) const;
    bool IsInitialized() const { return initialized; }
    std::string CurrentStore() const { return options.store->Name(); }
    void UpdatePrices(const std::vector<StoreProduct>& products);
    const IAP* FindIAP(const std::string& id) const;

    // A choice between two sides of the progress (this device's, the cloud's) drops one of them:
    // the purchases granted on the dropped side and not on the kept one (the profile on the device
    // now) bring their goods here too, so that nothing paid for is lost. Saves when it grants.
    void KeepPurchasesOf(const nlohmann::json& droppedProfile);

    // "#,##0.##" with the marks above: 1200 → "1,200", 12.5 → "12.5", 3 → "3".
    static std::string FormatPrice(double value);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnPurchaseFinished(const StoreTransaction& transaction, PaymentStore::Result result);
    void Grant(const StoreTransaction& transaction);

    Options options;
    const GameContext& game;  // the profile and the pages
    double lastPoll = -1;  // Time::realtimeSinceStartup at the last poll of the service
    bool initialized = false;
    std::optional<std::string> waitingFor;  // the product of the purchase in progress
};
