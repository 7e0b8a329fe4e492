#include "play_ui/StoreBoosterTab.h"

#include "play_ui/BoosterButton.h"
#include "store/BerryStorePurchaser.h"

void StoreBoosterTab::OnEnable() {
    const std::string& selected = BoosterButton::boosterSelectedId;
    if (selected.empty()) return;
    for (auto& child : gameObject->children())
        if (auto* offer = child->GetComponent<BerryStorePurchaser>())
            child->SetActive(offer->goodId == selected);
}
