#include "themes/ThemeBGSelector.h"

#include "board/LevelProfile.h"
#include "board/SessionAssistant.h"
#include "platform/engine/Engine.h"
#include "screens/CPanel.h"
#include "screens/UIAssistant.h"
#include "services/TrackingAssistant.h"
#include "themes/ThemeAssistant.h"
#include "themes/ThemeBGItem.h"

std::string ThemeBGSelector::unlockbg;

namespace {
const bool registered = (Engine::OnReset([] { ThemeBGSelector::unlockbg.clear(); }), true);
}

void ThemeBGSelector::OnEnable() {
    Present();
}

void ThemeBGSelector::Present() {
    if (bg_parent)
        for (auto& child : bg_parent->children()) child->SetActive(child->name == unlockbg);
    TrackingAssistant::EventUnlockBG(unlockbg);
}

void ThemeBGSelector::SelectBG() {
    if (CPanel::uiAnimation > 0) return;
    const std::string applied = unlockbg;
    ThemeBGItem::selectedBG = unlockbg;
    if (game.themes) game.themes->SetThemeBG(unlockbg);
    ThemeBGItem::RefreshAll();
    TrackingAssistant::EventSelectedBG("Unlock", unlockbg);
    // The unlock check now finds this background unlocked and starts the next level, or presents
    // the next background due at the same level.
    if (SessionAssistant::main && LevelProfile::main)
        SessionAssistant::main->PlayNextLevel();
    else if (game.pages)
        game.pages->ShowPage("MainUI");
    // A second background due at the same level keeps this page up: it now presents that one.
    if (unlockbg != applied) Present();
}
