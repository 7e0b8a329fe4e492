/*
 * Product buttons register themselves in a shared list so that RefreshAll can redraw those on
 * screen, while hidden ones redraw when they are enabled. The purchase itself is handed to
 * StoreAssistant, with the object's name as the key for both buying and pricing.
 */
#include "store/BerryStorePurchaserIAP.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "screens/CPanel.h"
#include "screens/Ui.h"

std::vector<BerryStorePurchaserIAP*> BerryStorePurchaserIAP::all;

namespace {
const bool registered = (Engine::OnReset([] { BerryStorePurchaserIAP::all.clear(); }), true);
}

void BerryStorePurchaserIAP::Awake() {
    all.push_back(this);
    if (purchaseButton) purchaseButton->AddListener([this] { Purchase(); });
}

void BerryStorePurchaserIAP::OnDestroy() {
    // Without this, RefreshAll would follow a pointer to a destroyed button.
    std::erase(all, this);
}

void BerryStorePurchaserIAP::RefreshAll() {
    for (BerryStorePurchaserIAP* button : all)
        if (button->gameObject->activeInHierarchy()) button->Refresh();
}

// The goods are granted, and reported, by the store when the purchase completes.
void BerryStorePurchaserIAP::Purchase() {
    if (CPanel::uiAnimation > 0 || !StoreAssistant::main) return;
    // Started on the store and not on this button, so the purchase is tied to the store's routines
    // rather than to the button's page.
    StoreAssistant::main->StartRoutine(
        StoreAssistant::main->OnPurchaseIAP(gameObject->name, showSuccessful, {}));
}

void BerryStorePurchaserIAP::Refresh() {
    if (price && StoreAssistant::main)
        price->text = StoreAssistant::main->GetLocalizationPrice(gameObject->name);
    if (!parentGoods) return;
    for (auto& child : parentGoods->children()) {
        auto it = dicGoods.find(child->name);
        // Children without a matching good are hidden, and shown again if a later refresh finds
        // one. With coins 500 and another item 3, the labels read "500" and "x3".
        child->SetActive(it != dicGoods.end());
        if (it == dicGoods.end()) continue;
        GameObject* label = child->Find("txt");
        Text* text = label ? label->GetComponent<Text>() : nullptr;
        if (!text) continue;
        if (child->name == "coins") {
            text->text = std::to_string(it->second);
            if (txtbonusCoins) {
                txtbonusCoins->gameObject->SetActive(bonusCoins != 0);
                Ui::SetCaption(txtbonusCoins, Ui::Tr("store_bonus", {std::to_string(bonusCoins)}));
            }
        } else {
            text->text = "x" + std::to_string(it->second);
        }
    }
}
