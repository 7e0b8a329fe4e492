#include "rewards/FreeCoins.h"

#include "play_ui/CoinBubble.h"
#include "profile/ProfileAssistant.h"
#include "rewards/BonusNotice.h"
#include "rewards/BonusPayout.h"
#include "screens/CPanel.h"
#include "screens/LocalizationAssistant.h"
#include "screens/UIAssistant.h"

void FreeCoins::Awake() {
    listening = std::make_shared<bool>(true);
    AdsAssistantS::onVideoAvailabilityChanged.push_back([this, alive = listening](bool value) {
        if (*alive) CheckAvailable(value);
    });
}

void FreeCoins::OnDestroy() {
    *listening = false;
}

void FreeCoins::OnEnable() {
    regenBlock = false;
    CheckAvailable(AdsAssistantS::main && AdsAssistantS::main->RewardedVideoAvailability());
}

void FreeCoins::CheckAvailable(bool value) {
    if (content) content->SetActive(value && !regenBlock);
}

void FreeCoins::Claim(int coins) {
    if (CPanel::uiAnimation > 0 || !claiming.done() || regenBlock || !game.profile) return;
    claiming = StartRoutine(OnClaim(coins));
}

Routine FreeCoins::OnClaim(int coins) {
    game.pages->SetPanelVisible("LoadingSimple", true, false);
    co_await AdsAssistantS::main->ShowRewardVideo(placement);
    game.pages->SetPanelVisible("LoadingSimple", false, false);
    if (const auto status = AdsAssistantS::main->rewardStatus; status != AdsAssistantS::RewardStatus::REWARED) {
        if (notice)
            notice->Say(LocalizationAssistant::Phrase(
                status == AdsAssistantS::RewardStatus::CLOSED ? "video_closed" : "video_failed"));
        co_return;
    }
    BonusPayout::Credit(game.profile, {{"coins", coins}}, "ad_free_reward", "videoAd");
    game.profile->SaveUserInventory();
    CoinBubble::Bubbling(gameObject, coins, target);
    regenBlock = true;
    if (content) content->SetActive(false);
}
