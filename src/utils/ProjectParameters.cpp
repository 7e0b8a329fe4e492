#include "utils/ProjectParameters.h"

#include "platform/engine/Engine.h"

ProjectParameters* ProjectParameters::main = nullptr;

namespace {
const bool registered = (Engine::OnReset([] { ProjectParameters::main = nullptr; }), true);
}
