#include "decoration/DecorationAssistant.h"

#include "platform/engine/Engine.h"

DecorationAssistant* DecorationAssistant::main = nullptr;

namespace {
const bool registered = (Engine::OnReset([] { DecorationAssistant::main = nullptr; }), true);
}

void DecorationAssistant::RefreshCheckMissions(bool) {}
