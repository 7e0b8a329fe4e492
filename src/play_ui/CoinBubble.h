#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/RectTransform.h"

// A coin flying over the interface to the coin counter, bowing out to one side on the way.
class CoinBubble : public Component {
public:
    static constexpr int maxCreation = 10;
    // Interface pixels per world unit of the flight speed (a tenth of the screen's height).
    static constexpr float pixelsPerUnit = 192;

    GameObject* target = nullptr;

    // Plays "GoldCoins" and sends up to ten coins from start to target (the coin counter when none).
    static void Bubbling(GameObject* start, int count, GameObject* target = nullptr);

protected:
    void Start() override;

private:
    Routine Fly();
};
