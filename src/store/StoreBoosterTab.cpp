#include "store/StoreBoosterTab.h"

#include "play_ui/BoosterButton.h"
#include "store/BerryStorePurchaser.h"

void StoreBoosterTab::OnEnable() {
    std::string selected = BoosterButton::boosterSelectedId;
    bool known = false;
    for (auto& child : gameObject->children())
        if (auto* offer = child->GetComponent<BerryStorePurchaser>()) known |= offer->goodId == selected;
    // The cards lie on one place: with no booster asked for (or one not sold), the first shows.
    bool first = true;
    for (auto& child : gameObject->children())
        if (auto* offer = child->GetComponent<BerryStorePurchaser>()) {
            child->SetActive(known ? offer->goodId == selected : first);
            first = false;
        }
}
