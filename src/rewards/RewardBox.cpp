#include "rewards/RewardBox.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Text.h"
#include "platform/engine/Time.h"
#include "profile/ProfileAssistant.h"
#include "rewards/BonusClock.h"
#include "rewards/BonusNotice.h"
#include "rewards/BonusPayout.h"
#include "rewards/BonusTab.h"
#include "screens/CPanel.h"
#include "screens/UIAssistant.h"
#include "utils/ProjectParameters.h"
#include "utils/Utils.h"

bool RewardBox::isEnabled(ProfileAssistant* profile) {
    BonusClock::KeepNextDatesInReach(profile);
    return profile && ProjectParameters::main &&
           !ProjectParameters::main->dailyRewards.empty() &&
           BonusClock::IsDue(profile->local_profile.daily_raward);
}

void RewardBox::Awake() {
    if (!bnt) bnt = GetComponent<Button>();
}

void RewardBox::OnEnable() {
    Refresh();
}

void RewardBox::Update() {
    // The countdown moves on while the window rests; an open box shows none.
    if (!isEnabled(game.profile) || (txtTimer && txtTimer->activeSelf())) Engine::WakeWithin(1);
    if (Time::realtimeSinceStartup - lastTime < 1) return;
    lastTime = Time::realtimeSinceStartup;
    Refresh();
}

void RewardBox::Refresh() {
    // A shut box still takes a tap, to say when it opens again.
    bool open = isEnabled(game.profile);
    if (!txtTimer) return;
    txtTimer->SetActive(!open);
    if (game.profile)
        BonusClock::ShowTimeLeft(txtTimer->GetComponentInChildren<Text>(true),
                                 game.profile->local_profile.daily_raward);
}

void RewardBox::OpenBox() {
    // The date is checked here, in the claim itself, so no tap can open the box twice in a day.
    if (CPanel::uiAnimation > 0) return;
    if (!isEnabled(game.profile)) {
        if (notice && game.profile) notice->SayReadyAt(game.profile->local_profile.daily_raward);
        return;
    }
    UserProfile& profile = game.profile->local_profile;
    const PieceReward prize =
        ProjectParameters::main->dailyRewards[static_cast<size_t>(profile.GetRewardTarget("daily"))];
    BonusPayout::Credit(game.profile, {prize}, "daily_reward", "daily");
    profile.daily_raward = Pellic::Utils::Utils::Get9AM();
    game.profile->SaveUserInventory();
    BonusTab::SetCreditedReward(prize.id, prize.count, RewardType::Daily, 0);
    BonusClock::RemindOfBoxAndWheel(game.profile);
    Refresh();
    game.pages->ShowPage("Reward");
}
