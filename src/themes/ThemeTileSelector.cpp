#include "themes/ThemeTileSelector.h"

#include "platform/engine/Engine.h"
#include "services/TrackingAssistant.h"

std::string ThemeTileSelector::unlocktile;

namespace {
const bool registered = (Engine::OnReset([] { ThemeTileSelector::unlocktile.clear(); }), true);
}

void ThemeTileSelector::OnEnable() {
    if (tile_parent)
        for (auto& child : tile_parent->children()) child->SetActive(child->name == unlocktile);
    TrackingAssistant::EventUnlockTile(unlocktile);
}
