#pragma once
#include <string>

// The single entry point for analytics events. The analytics services are not in the game yet,
// so the events go nowhere; every caller already reports through here.
class TrackingAssistant {
public:
    static void EventLoggingGameStart(int level);
    static void EventLoggingGameOver(int level);
    static void EventLoggingGameClear(int level, int stars);
    static void EventHuddleLevel(int level);
    static void EventCoinConsumed(int coins, const std::string& itemId, const std::string& itemType);
    static void EventCoinEarned(const std::string& itemType, const std::string& itemId, int coins);
    static void EventItemUsed(const std::string& key, int count, const std::string& reason);
};
