#pragma once
#include <vector>

#include "platform/engine/Button.h"
#include "platform/engine/Text.h"
#include "store/StoreAssistant.h"

// A button that buys a real-money product; its object's name is the product's id. It shows the
// price (local once the store has told it) and the product's goods: the children of parentGoods
// are named by item key, each with a label "txt".
class BerryStorePurchaserIAP : public Component {
public:
    static std::vector<BerryStorePurchaserIAP*> all;
    static void RefreshAll();

    Text* price = nullptr;
    Button* purchaseButton = nullptr;
    GameObject* parentGoods = nullptr;
    bool showSuccessful = true;
    StoreAssistant::Goods dicGoods;
    int bonusCoins = 0;
    Text* txtbonusCoins = nullptr;

    void Purchase();
    void Refresh();

protected:
    void Awake() override;
    void OnEnable() override { Refresh(); }
    void OnDestroy() override;
};
