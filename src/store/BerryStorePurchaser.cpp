/*
 * Turns a tap on the buy button into a coin purchase through StoreAssistant, then sends the bought
 * goods flying and may close the page.
 */
#include "store/BerryStorePurchaser.h"

#include "play_ui/Effects.h"
#include "screens/UIAssistant.h"

void BerryStorePurchaser::Awake() {
    if (bntPurchase) bntPurchase->AddListener([this] { Purchase(); });
}

void BerryStorePurchaser::OnEnable() {
    if (price) price->text = std::to_string(seedsCount);
}

void BerryStorePurchaser::Purchase() {
    if (CPanel::uiAnimation > 0) return;
    // A shortfall has already opened the coin store by the time this returns.
    if (!StoreAssistant::CanPurchase(game, seedsCount)) return;
    if (!StoreAssistant::Purchase(game, seedsCount, goodId, dicGoods)) return;
    // What was bought flies to the booster bar (when a level shows it).
    for (const auto& [key, count] : dicGoods) BoosterBubble::Bubbling(gameObject, key, count);
    if (closesPage && game.pages) game.pages->ShowPreviousPage();
}
