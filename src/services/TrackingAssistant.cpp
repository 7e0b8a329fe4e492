#include "services/TrackingAssistant.h"

#include "platform/engine/Engine.h"

TrackingAssistant* TrackingAssistant::main = nullptr;

namespace {
const bool registered = (Engine::OnReset([] { TrackingAssistant::main = nullptr; }), true);
}

void TrackingAssistant::EventLoggingGameStart(int) {}
void TrackingAssistant::EventLoggingGameOver(int) {}
void TrackingAssistant::EventLoggingGameClear(int, int) {}
void TrackingAssistant::EventHuddleLevel(int) {}
void TrackingAssistant::EventCoinConsumed(int, const std::string&, const std::string&) {}
void TrackingAssistant::EventCoinEarned(const std::string&, const std::string&, int) {}
void TrackingAssistant::EventItemUsed(const std::string&, int, const std::string&) {}
