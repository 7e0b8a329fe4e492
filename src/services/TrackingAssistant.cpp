#include "services/TrackingAssistant.h"

void TrackingAssistant::EventLoggingGameStart(int) {}
void TrackingAssistant::EventLoggingGameOver(int) {}
void TrackingAssistant::EventLoggingGameClear(int, int) {}
void TrackingAssistant::EventHuddleLevel(int) {}
void TrackingAssistant::EventCoinConsumed(int, const std::string&, const std::string&) {}
void TrackingAssistant::EventCoinEarned(const std::string&, const std::string&, int) {}
void TrackingAssistant::EventItemUsed(const std::string&, int, const std::string&) {}
