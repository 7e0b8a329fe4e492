#include "rewards/WinReward.h"

#include "board/SessionAssistant.h"
#include "play_ui/CoinBubble.h"
#include "profile/ProfileAssistant.h"
#include "screens/CPanel.h"
#include "screens/ItemCounter.h"
#include "screens/UIAssistant.h"
#include "services/TrackingAssistant.h"
#include "store/AdsAssistantS.h"
#include "store/VideoOffer.h"
#include "utils/Utils.h"

using Pellic::Utils::Utils;

void WinReward::OnEnable() {
    SessionAssistant* session = SessionAssistant::main;
    if (!session || !game.profile) return;
    bonusCoins = session->isFirstClear ? firstCoins : retryCoins;
    DoubleRewardRefresh();
    if (winParticle) winParticle->SetActive(false);
    if (session->clearRewardDone) return;
    ItemCounter::OnTheWay("coins", bonusCoins);  // the counters count up as the coins land
    game.profile->local_profile["coins"] += bonusCoins;
    TrackingAssistant::EventCoinEarned("level_reward", "level", bonusCoins);
    session->clearRewardDone = true;
    StartRoutine(Payout());
}

Routine WinReward::Payout() {
    if (winParticle) winParticle->SetActive(true);
    co_await Utils::WaitFor([] { return CPanel::uiAnimation == 0; }, 1.5f);
    CoinBubble::Bubbling(winCoinStart, bonusCoins, winCoinTarget,
                         [coins = bonusCoins] { ItemCounter::Landed("coins", coins); });
    game.profile->SaveUserInventory();
}

void WinReward::DoubleRewardRefresh() {
    bool done = SessionAssistant::main && SessionAssistant::main->doubleCoinsDone;
    if (imgDouble) imgDouble->color = done ? disabledColor : enabledColor;
    // The button follows the videos as well: pressed only while one can play.
    if (doubleOffer) {
        doubleOffer->used = done;
        doubleOffer->Refresh();
    }
    // The count says what the level paid, twice the reward once the video doubled it.
    if (txtBonusCoins) txtBonusCoins->text = "x " + std::to_string(done ? 2 * bonusCoins : bonusCoins);
}

void WinReward::OnClickDouble() {
    if (SessionAssistant::main && !SessionAssistant::main->doubleCoinsDone) StartRoutine(Double());
}

Routine WinReward::Double() {
    game.pages->SetPanelVisible("LoadingSimple", true, false);
    co_await AdsAssistantS::main->ShowRewardVideo(AdsAssistantS::Placement::Double_Coins);
    if (AdsAssistantS::main->rewardStatus == AdsAssistantS::RewardStatus::REWARED &&
        !SessionAssistant::main->doubleCoinsDone) {
        ItemCounter::OnTheWay("coins", bonusCoins);
        game.profile->local_profile["coins"] += bonusCoins;
        CoinBubble::Bubbling(videoCoinStart, bonusCoins, videoCoinTarget,
                             [coins = bonusCoins] { ItemCounter::Landed("coins", coins); });
        TrackingAssistant::EventCoinEarned("level_reward_double", "level", bonusCoins);
        game.profile->SaveUserInventory();
        SessionAssistant::main->doubleCoinsDone = true;
        DoubleRewardRefresh();
    }
    game.pages->SetPanelVisible("LoadingSimple", false, false);
}
