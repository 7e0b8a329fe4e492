/*
 * Sells goods for coins and products for real money, and writes both into the player's profile.
 * Coin sales run at once through the static CanPurchase and Purchase. Real-money sales go through
 * the payment store: Awake sets the listener, Start hands over the product ids, Update polls, and
 * OnPurchaseIAP waits until OnPurchaseFinished sets iapstatus. Goods are granted in Grant, not in
 * the waiting routine, so a purchase that completes with nobody waiting is delivered as well. The
 * list of granted transactions in TarselPrefs ties Grant and KeepPurchasesOf together and stops a
 * second grant.
 */
#include "store/StoreAssistant.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "profile/AchievementManager.h"
#include "profile/ProfileAssistant.h"
#include "profile/TarselPrefs.h"
#include "screens/ItemCounter.h"
#include "screens/UIAssistant.h"
#include "services/AudioAssistant.h"
#include "services/TrackingAssistant.h"
#include "store/BerryStorePurchaserIAP.h"
#include "utils/Utils.h"

StoreAssistant* StoreAssistant::main = nullptr;
char StoreAssistant::groupMark = ',';
char StoreAssistant::decimalMark = '.';

namespace {
using json = nlohmann::json;
const bool registered = (Engine::OnReset([] { StoreAssistant::main = nullptr; }), true);

// Enough to tell a purchase given back again from a new one; real stores give back only a few.
constexpr size_t grantedKept = 200;

// Anything but a whole number above zero is skipped, so a product cannot take items away from the
// profile.
StoreAssistant::Goods ReadGoods(const json& goods) {
    StoreAssistant::Goods out;
    if (!goods.is_object()) return out;
    for (auto& [key, count] : goods.items())
        if (count.is_number_integer() && count.get<int>() > 0) out[key] = count.get<int>();
    return out;
}

// A granted purchase: its transaction, and its product so that its goods can be found again.
struct Granted {
    std::string id;
    std::string product;
};

// The record of granted purchases in a profile's stored text; older records name only transactions.
std::vector<Granted> ReadGranted(const std::string& text) {
    json list = json::parse(text, nullptr, false);
    std::vector<Granted> granted;
    if (!list.is_array()) return granted;
    for (const json& entry : list) {
        // An old entry has no product: it still blocks a second grant of its transaction, but its
        // goods cannot be looked up later.
        if (entry.is_string())
            granted.push_back({entry.get<std::string>(), ""});
        else if (entry.is_object() && entry.value("id", json()).is_string())
            granted.push_back({entry["id"].get<std::string>(), entry.value("product", json()).is_string()
                                                                   ? entry["product"].get<std::string>()
                                                                   : ""});
    }
    return granted;
}

std::vector<Granted> GrantedPurchases() {
    return ReadGranted(TarselPrefs::GetString(StoreAssistant::keyGrantedPurchases, "[]"));
}

bool Knows(const std::vector<Granted>& granted, const std::string& id) {
    return std::any_of(granted.begin(), granted.end(), [&id](const Granted& g) { return g.id == id; });
}

// Writes the record, the newest grantedKept entries.
void StoreGranted(std::vector<Granted> granted) {
    // New entries are appended, so the oldest stand in front: with 203 entries the first three go.
    if (granted.size() > grantedKept) granted.erase(granted.begin(), granted.end() - grantedKept);
    json list = json::array();
    for (const Granted& g : granted) list.push_back({{"id", g.id}, {"product", g.product}});
    TarselPrefs::SetString(StoreAssistant::keyGrantedPurchases, list.dump());
}
}  // namespace

StoreAssistant::Catalogue StoreAssistant::ReadCatalogue(const std::string& text) {
    Catalogue catalogue;
    json root = json::parse(text, nullptr, false);
    if (!root.is_object()) return catalogue;
    for (const json& p : root.value("products", json::array())) {
        if (!p.is_object() || !p.value("id", json()).is_string()) continue;
        catalogue.iaps.push_back({.id = p["id"].get<std::string>(),
                                  .sku = p.value("sku", std::string()),
                                  .eventToken = p.value("eventToken", std::string()),
                                  .tier = p.value("tier", 0.f),
                                  .title = p.value("title", std::string()),
                                  .goods = ReadGoods(p.value("goods", json())),
                                  .bonusCoins = p.value("bonusCoins", 0)});
    }
    for (const json& o : root.value("coinOffers", json::array())) {
        if (!o.is_object() || !o.value("goodId", json()).is_string()) continue;
        // A negative price is raised to 0, since Purchase would otherwise add coins when it
        // subtracts it.
        catalogue.coinOffers.push_back({.goodId = o["goodId"].get<std::string>(),
                                        .price = std::max(0, o.value("price", 0)),
                                        .goods = ReadGoods(o.value("goods", json()))});
    }
    return catalogue;
}

std::string StoreAssistant::FormatPrice(double value) {
    long long cents = std::llround(std::max(0.0, value) * 100);
    std::string whole = std::to_string(cents / 100);
    for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3)
        whole.insert(static_cast<size_t>(at), 1, groupMark);
    int fraction = static_cast<int>(cents % 100);
    if (fraction == 0) return whole;
    // 50 cents shorten to 5, while 5 cents are padded to 05, so 0.5 and 0.05 stay apart.
    std::string digits = fraction % 10 == 0 ? std::to_string(fraction / 10)
                                            : (fraction < 10 ? "0" : "") + std::to_string(fraction);
    return whole + decimalMark + digits;
}

// Members are initialized in the order of their declaration, so both lists are copied before given
// is moved into options. Declaring options ahead of them would leave them to read a moved-from
// catalogue.
StoreAssistant::StoreAssistant(Options given, const GameContext& game)
    : iaps(given.catalogue.iaps), coinOffers(given.catalogue.coinOffers), options(std::move(given)), game(game) {}

void StoreAssistant::Awake() {
    main = this;
    // The listener is in place before Start calls Initialize, so no early answer is missed.
    options.store->SetListener({
        .initialized =
            [this](const std::vector<StoreProduct>& products) {
                initialized = true;
                UpdatePrices(products);
            },
        // Prices stay in dollars and purchases fail; the reason is for whoever runs the game.
        .initializeFailed =
            [](const std::string& reason) { std::fprintf(stderr, "quorlin: %s\n", reason.c_str()); },
        .purchaseFinished = [this](const StoreTransaction& t,
                                   PaymentStore::Result r) { OnPurchaseFinished(t, r); },
    });
}

void StoreAssistant::OnDestroy() {
    // The callbacks hold this, so they have to be removed before the component goes.
    options.store->SetListener({});
    if (main == this) main = nullptr;
}

// Every product is a consumable under its id; until the store answers, prices are the dollar tiers.
void StoreAssistant::Start() {
    std::vector<std::string> ids;
    for (const IAP& iap : iaps) ids.push_back(iap.id);
    options.store->Initialize(ids);
}

void StoreAssistant::Update() {
    options.store->Poll(Time::RealStepSince(lastPoll));
}

const StoreAssistant::IAP* StoreAssistant::FindIAP(const std::string& id) const {
    for (const IAP& iap : iaps)
        if (iap.id == id) return &iap;
    return nullptr;
}

// A catalogue product missing from the store's answer gets no new entry; with none at all,
// GetLocalizationPrice falls back to its dollar tier.
void StoreAssistant::UpdatePrices(const std::vector<StoreProduct>& products) {
    for (const IAP& iap : iaps)
        for (const StoreProduct& p : products)
            if (p.id == iap.id) {
                localcurrency = p.isoCurrencyCode;  // the last product read decides
                marketItemPrices[iap.id] = p.localizedPrice;
            }
    BerryStorePurchaserIAP::RefreshAll();
}

std::string StoreAssistant::GetLocalizationPrice(const std::string& goodId) const {
    if (auto it = marketItemPrices.find(goodId); it != marketItemPrices.end())
        return localcurrency + " " + FormatPrice(it->second);
    if (const IAP* iap = FindIAP(goodId)) return "USD " + FormatPrice(iap->tier);
    return "N/A";
}

bool StoreAssistant::CanPurchase(const GameContext& game, int seedsCount) {
    if (game.profile && game.profile->local_profile["coins"] >= seedsCount) return true;
    if (game.pages) game.pages->StackPage("StoreCoin", true);
    return false;
}

// Checks the balance itself, so it does not depend on CanPurchase having run. Coins and goods
// change together before one save: with 500 coins, a price of 200 and goods of three, the profile
// is saved with 300 coins and three more of the item.
bool StoreAssistant::Purchase(const GameContext& game, int seedsCount, const std::string& goodId,
                              const Goods& goods) {
    if (!game.profile) return false;
    UserProfile& profile = game.profile->local_profile;
    if (profile["coins"] < seedsCount) return false;  // coins never go below zero
    profile["coins"] -= seedsCount;
    if (seedsCount != 0) TrackingAssistant::EventCoinConsumed(seedsCount, "booster_store", goodId);
    for (const auto& [key, count] : goods) {
        profile[key] += count;
        TrackingAssistant::EventItemEarned(key, count, "booster_store", goodId);
    }
    game.profile->SaveUserInventory();
    ItemCounter::RefreshAll();
    AudioAssistant::Shot("Buy");
    return true;
}

Routine StoreAssistant::OnPurchaseIAP(std::string id, bool showprepage, std::function<void(bool)> callback) {
    UIAssistant* ui = game.pages;
    if (ui) ui->SetPanelVisible("LoadingSimple", true, false);
    iapstatus = IAPStatus::WAITFORRESULT;
    if (!FindIAP(id) || !initialized || waitingFor) {
        iapstatus = IAPStatus::FAIL;
    } else {
        // Set before the store is asked, because OnPurchaseFinished sets iapstatus only for the
        // product named here; an answer given inside the call would otherwise leave the wait below
        // without an end.
        waitingFor = id;
        options.store->Purchase(id);
        co_await WaitWhile([this] { return iapstatus == IAPStatus::WAITFORRESULT; });
        waitingFor.reset();
    }
    if (iapstatus == IAPStatus::SUCCESS) {
        co_await Pellic::Utils::Utils::WaitFor([] { return CPanel::uiAnimation == 0; }, 0);
        AudioAssistant::Shot("GoldCoins");
        if (showprepage && ui) ui->StackPage("PurchaseSuccessful", true);
    }
    if (ui) ui->SetPanelVisible("LoadingSimple", false, false);
    // A deferred purchase reports false; its goods come later through OnPurchaseFinished.
    if (callback) callback(iapstatus == IAPStatus::SUCCESS);
}

void StoreAssistant::OnPurchaseFinished(const StoreTransaction& transaction, PaymentStore::Result result) {
    using Result = PaymentStore::Result;
    // Granting comes first: it has to happen even when nobody waits, and the routine that wakes on
    // SUCCESS may open the page that reads lastGranted.
    if (result == Result::Success) Grant(transaction);
    if (!waitingFor || *waitingFor != transaction.productId)
        return;  // a purchase given back, or approved later
    iapstatus = result == Result::Success    ? IAPStatus::SUCCESS
                : result == Result::Deferred ? IAPStatus::DEFERRED
                                             : IAPStatus::FAIL;
}

// The goods of a paid purchase, by its product: kept together with the record that they were
// granted, and only then consumed. A purchase given back again after a crash finds its record
// and is only consumed.
void StoreAssistant::Grant(const StoreTransaction& transaction) {
    const IAP* entry = FindIAP(transaction.productId);
    if (!entry || !game.profile) return;  // left with the store for a game that knows it
    std::vector<Granted> granted = GrantedPurchases();
    if (!Knows(granted, transaction.id)) {
        UserProfile& profile = game.profile->local_profile;
        for (const auto& [key, count] : entry->goods) profile[key] += count;
        granted.push_back({transaction.id, entry->id});
        // The record goes into the preferences ahead of the save, so goods and record are kept by
        // the same write. Saving between the two could leave goods without a record, and the next
        // delivery would grant them again.
        StoreGranted(std::move(granted));
        game.profile->SaveUserInventory();

        for (const auto& [key, count] : entry->goods)
            TrackingAssistant::EventItemEarned(key, count, "store_coin", entry->id);
        // Price and currency come from the same source: a local price goes with localcurrency, a
        // dollar tier with USD.
        auto price = marketItemPrices.find(entry->id);
        if (TrackingAssistant::main)
            TrackingAssistant::main->LogTransaction(
                {.localizedPrice = price != marketItemPrices.end() ? price->second : entry->tier,
                 .isoCurrencyCode = price != marketItemPrices.end() ? localcurrency : "USD",
                 .transactionId = transaction.id},
                entry->eventToken);
        if (AchievementManager::instance)
            AchievementManager::instance->AddAchievementProgress(AchievementManager::PAY_COUNT, 1);
        // 4.99 times 100 can land just under 499 as a float; rounding gives 499 where cutting
        // would give 498.
        int cents = static_cast<int>(std::lround(entry->tier * 100));
        // More than one kind of goods counts as a package; a single kind is reported as coins.
        TrackingAssistant::EventPurchaseIAP("USD", cents, entry->goods.size() > 1 ? "Packages" : "Coins",
                                            entry->id,
                                            game.pages ? game.pages->previousPage : "");
        ItemCounter::RefreshAll();
        lastGranted = entry->id;
    }
    options.store->Consume(transaction.id);
}

// Compares the two records by transaction. If the kept side has A and B and the dropped side has B
// and C, only C's goods are added, in the amounts of the current catalogue.
void StoreAssistant::KeepPurchasesOf(const json& dropped) {
    if (!game.profile) return;
    auto text = dropped.find(keyGrantedPurchases);
    if (text == dropped.end() || !text->is_string()) return;
    std::vector<Granted> granted = GrantedPurchases();
    bool changed = false;
    for (const Granted& other : ReadGranted(text->get<std::string>())) {
        const IAP* entry = FindIAP(other.product);
        if (Knows(granted, other.id) || !entry) continue;
        for (const auto& [key, count] : entry->goods) game.profile->local_profile[key] += count;
        // Recording inside the loop also keeps a transaction listed twice on the dropped side from
        // being granted twice.
        granted.push_back(other);
        changed = true;
    }
    if (!changed) return;
    StoreGranted(std::move(granted));
    game.profile->SaveUserInventory();
    ItemCounter::RefreshAll();
}
