#pragma once

// The coin store. For now only the check every coin price goes through.
class StoreAssistant {
public:
    // True when the player has the coins; otherwise the coin store opens above the page.
    static bool CanPurchase(int price);
};
