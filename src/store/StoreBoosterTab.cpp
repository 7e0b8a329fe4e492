/*
 * Leaves one good's offers active among the child cards, chosen when the tab is enabled by the
 * booster last selected.
 */
#include "store/StoreBoosterTab.h"

#include "play_ui/BoosterButton.h"
#include "store/BerryStorePurchaser.h"

std::string StoreBoosterTab::Shown() const {
    std::string first;
    for (auto& child : gameObject->children())
        if (auto* offer = child->GetComponent<BerryStorePurchaser>()) {
            if (offer->goodId == BoosterButton::boosterSelectedId) return offer->goodId;
            // Kept as the fallback for when no card sells the selected booster.
            if (first.empty()) first = offer->goodId;
        }
    return first;
}

// The cards lie on one place: one shows.
void StoreBoosterTab::OnEnable() {
    const std::string shown = Shown();
    for (auto& child : gameObject->children())
        if (auto* offer = child->GetComponent<BerryStorePurchaser>())
            child->SetActive(offer->goodId == shown);
}
