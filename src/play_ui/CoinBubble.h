#pragma once
#include <functional>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/RectTransform.h"

// A coin flying over the interface to the coin counter, bowing out to one side on the way.
class CoinBubble : public Component {
public:
    static constexpr int maxCreation = 10;
    // Interface pixels per world unit of the flight speed (a tenth of the screen's height).
    static constexpr float pixelsPerUnit = 192;
    // Real seconds after which a payout's coins count as landed, however far they still are.
    static constexpr float longestFlight = 2.5f;

    GameObject* target = nullptr;
    std::shared_ptr<std::function<void()>> landed;  // shared by the coins of one payout

    // Plays "GoldCoins" and sends up to ten coins from start to target (the coin counter when none);
    // landed is called once, as the first coin arrives (at once when none can fly).
    static void Bubbling(GameObject* start, int count, GameObject* target = nullptr,
                         std::function<void()> landed = nullptr);

protected:
    void Start() override;

private:
    Routine Fly();
};
