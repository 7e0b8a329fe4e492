#pragma once
#include <string>

#include "platform/engine/Component.h"

// The single entry point for analytics events. The analytics services are not in the game yet,
// so the events go nowhere and the start-up finds analytics ready at once; every caller already
// reports through here.
class TrackingAssistant : public Component {
public:
    static TrackingAssistant* main;

    // Called by the start-up; IsInitialized holds from then on.
    void Initialize() { isInitialized = true; }
    bool IsInitialized() const { return isInitialized; }

    static void EventLoggingGameStart(int level);
    static void EventLoggingGameOver(int level);
    static void EventLoggingGameClear(int level, int stars);
    static void EventHuddleLevel(int level);
    static void EventCoinConsumed(int coins, const std::string& itemId, const std::string& itemType);
    static void EventCoinEarned(const std::string& itemType, const std::string& itemId, int coins);
    static void EventItemUsed(const std::string& key, int count, const std::string& reason);

protected:
    void Awake() override { main = this; }
    void OnDestroy() override {
        if (main == this) main = nullptr;
    }

private:
    bool isInitialized = false;
};
