#pragma once
#include <string>

#include "platform/engine/Button.h"
#include "platform/engine/Text.h"
#include "store/StoreAssistant.h"
#include "utils/GameContext.h"

// A button that buys goods for coins: too few coins open the coin store, a purchase closes the
// page it sits on (unless it sits on a page of the main screen).
class BerryStorePurchaser : public Component {
public:
    explicit BerryStorePurchaser(const GameContext& game) : game(game) {}
    const GameContext& game;  // the profile and the pages

    Text* price = nullptr;
    Button* bntPurchase = nullptr;
    int seedsCount = 0;  // the price in coins
    std::string goodId;  // names the offer (the booster it sells) for the pages and analytics
    StoreAssistant::Goods dicGoods;
    bool closesPage = true;

    void Purchase();

protected:
    void Awake() override;
    void OnEnable() override;
};
