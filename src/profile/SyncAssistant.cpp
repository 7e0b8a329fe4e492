#include "profile/SyncAssistant.h"

#include "platform/engine/Engine.h"

SyncAssistant* SyncAssistant::main = nullptr;

namespace {
const bool registered = (Engine::OnReset([] { SyncAssistant::main = nullptr; }), true);
}
