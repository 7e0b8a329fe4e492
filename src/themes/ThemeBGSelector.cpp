#include "themes/ThemeBGSelector.h"

#include "platform/engine/Engine.h"

std::string ThemeBGSelector::unlockbg;

namespace {
const bool registered = (Engine::OnReset([] { ThemeBGSelector::unlockbg.clear(); }), true);
}
