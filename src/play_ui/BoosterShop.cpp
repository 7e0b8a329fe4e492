#include "play_ui/BoosterShop.h"

#include "play_ui/BoosterButton.h"
#include "profile/ProfileAssistant.h"
#include "screens/UIAssistant.h"
#include "screens/Ui.h"

void BoosterShopButton::Awake() {
    if (!button) button = GetComponent<Button>();
    if (button) button->AddListener([this] { OnClick(); });
}

void BoosterShopButton::OnEnable() {
    int level = game.profile ? game.profile->local_profile.current_level : 0;
    bool locked = level < limit_level;
    if (inactive) inactive->SetActive(locked);
    if (active) active->SetActive(!locked);
    if (button) button->SetInteractable(!locked && (!active || active->activeInHierarchy()));
    if (txtLimitLevel) Ui::SetCaption(txtLimitLevel, Ui::Tr("level_short", {std::to_string(limit_level)}));
}

void BoosterShopButton::OnClick() {
    BoosterButton::boosterSelectedId = boosterItemId;
    game.pages->StackPage("StoreBooster", true);
}
