#include "themes/ThemeBGItem.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "profile/ProfileAssistant.h"
#include "screens/CPanel.h"
#include "screens/UIAssistant.h"
#include "screens/Ui.h"
#include "services/TrackingAssistant.h"
#include "themes/ThemeAssistant.h"
#include "utils/ProjectParameters.h"

std::string ThemeBGItem::selectedBG = "Default";
std::vector<ThemeBGItem*> ThemeBGItem::all;

namespace {
const bool registered = (Engine::OnReset([] {
                             ThemeBGItem::selectedBG = "Default";
                             ThemeBGItem::all.clear();
                         }),
                         true);
}  // namespace

void ThemeBGItem::Awake() {
    all.push_back(this);
}

void ThemeBGItem::OnDestroy() {
    std::erase(all, this);
}

void ThemeBGItem::Start() {
    themebg = gameObject->name;
    needLevel = 0;
    if (ProjectParameters::main)
        for (const BGReward& row : ProjectParameters::main->bgRewards)
            if (row.themebg == themebg) needLevel = row.level;
    if (txtPrice) Ui::SetCaption(txtPrice, Ui::Tr("levelN", {std::to_string(needLevel)}));
    started = true;
    Refresh();
}

void ThemeBGItem::OnEnable() {
    if (started) Refresh();
}

bool ThemeBGItem::IsHold() const {
    return game.profile && game.profile->local_profile.current_level >= needLevel;
}

void ThemeBGItem::Refresh() {
    bool held = IsHold();
    if (selected) selected->SetActive(selectedBG == themebg);
    if (levelbox) levelbox->SetActive(!held);
    if (objs)
        for (Graphic* picture : objs->GetComponentsInChildren<Graphic>(true))
            picture->color = held ? Color::white() : disbledColor;
}

void ThemeBGItem::RefreshAll() {
    for (ThemeBGItem* item : all) item->Refresh();
}

void ThemeBGItem::SelectBG() {
    if (CPanel::uiAnimation > 0) return;
    if (!IsHold()) {
        game.pages->StackPage("NeedMoreLevel", true);
        return;
    }
    selectedBG = themebg;
    if (game.themes) game.themes->SetThemeBG(themebg);
    RefreshAll();
    TrackingAssistant::EventSelectedBG("Self", themebg);
}
